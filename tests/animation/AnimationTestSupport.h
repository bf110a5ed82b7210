#pragma once
// Shared pieces of the behaviour tests: a test world holding one fixture template from
// tests/fixtures/animation, with the behaviour components registered.
#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "animation/RegisterAnimationComponents.h"
#include "animation/SpineController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "tests/support/TestWorld.h"

namespace animation_test {

inline std::string ReadFixture(const std::string& name) { return testing_support::ReadFixture("animation/" + name); }

// The shortest signed distance between two angles, in degrees.
inline float AngleGap(float a, float b) {
    float gap = std::fmod(a - b, 360.0f);
    if (gap > 180.0f) gap -= 360.0f;
    if (gap < -180.0f) gap += 360.0f;
    return gap;
}

class BehaviourFixture : public ::testing::Test {
protected:
    // Builds the fixture; Start runs with the first Step, so fields may still be changed before it.
    void Load(const std::string& fixture) {
        quorvin::RegisterAnimationComponents();
        engine::ComponentRegistry::Instance().Register<quorvin::SpineController>();
        root = tw.Build(ReadFixture(fixture));
        ASSERT_NE(root, nullptr);
    }

    [[nodiscard]] engine::Node& At(const std::string& path) const {
        engine::Node* node = path.empty() ? root : root->Find(path);
        if (node == nullptr) throw std::runtime_error("fixture has no node at " + path);
        return *node;
    }
    template <typename T>
    [[nodiscard]] T& Get(const std::string& path) const {
        T* component = At(path).GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("fixture has no such component at " + path);
        return *component;
    }

    testing_support::TestWorld tw;
    engine::Node* root = nullptr;
};

}  // namespace animation_test

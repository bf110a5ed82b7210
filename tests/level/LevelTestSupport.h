#pragma once
// Shared pieces of the level tests: fixture templates, a recording outcome sink, sprite snapshots.
#include <gtest/gtest.h>

#include "tests/support/Fixtures.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/RegisterAnimationComponents.h"
#include "animation/SpineController.h"
#include "data/AudioManager.h"
#include "data/RegisterDataComponents.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelMake.h"
#include "level/LevelOutcomeSink.h"
#include "level/RegisterLevelComponents.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Wav.h"

namespace level_test {

using testing_support::ReadFixture;

// Characters in fixtures use the skeleton "Skeletons/Hero", whose animations are idle, space, lead0,
// lead1, win, flead0, flead1 and lose.
inline void PrepareCharacterContent(testing_support::TestWorld& tw) {
    engine::ComponentRegistry::Instance().Register<engine::SkeletonAnimation>();
    engine::RegisterSkeletonDataKind();
    quorvin::RegisterLevelComponents();
    quorvin::RegisterAnimationComponents();
    tw.WriteFile("Skeletons/Hero.json", ReadFixture("level/hero_skeleton.json"));
}

// The animation playing on track 0, or "" when none.
inline std::string CurrentAnimation(const quorvin::SpineController& character) {
    if (character.animationState == nullptr) return "";
    const engine::TrackEntry* entry = character.animationState->GetCurrent(0);
    return entry != nullptr ? entry->animation().name : "";
}

// The game's audio manager with sound switched on, its six common effects at "Audio/<effect name>"
// and a level clip at "Audio/Hit". Steps one frame, so that its sources exist.
inline quorvin::AudioManager& MakeAudio(testing_support::TestWorld& tw) {
    quorvin::RegisterDataComponents();
    engine::RegisterAudioClipKind();
    for (const char* name : {"Click", "PopSelect", "Plush", "SelectRight", "SelectWrong", "PopHand", "Hit"}) {
        tw.WriteFile(std::string("Audio/") + name + ".wav", testing_support::TinyWav());
    }
    engine::Node* node = tw.Build(ReadFixture("level/audio.json"));
    if (node == nullptr) throw std::runtime_error("cannot build the audio fixture");
    tw.Step();
    auto* audio = node->GetComponent<quorvin::AudioManager>();
    audio->isCanPlaySound = true;
    return *audio;
}

// Counts the effects the manager starts, by watching its ring of sources advance.
class EffectLog {
public:
    explicit EffectLog(quorvin::AudioManager& audio) : audio_(audio), last_(audio.NextSoundEffectsAudioIndex()) {}

    // The clips played since the last call, oldest first (at most one turn of the ring).
    std::vector<std::string> Take() {
        std::vector<std::string> played;
        const int next = audio_.NextSoundEffectsAudioIndex();
        for (int i = last_; i != next; i = (i + 1) % quorvin::AudioManager::kEffectSourceCount) {
            played.push_back(audio_.SoundEffectsAudio(i)->clip.path);
        }
        last_ = next;
        return played;
    }

private:
    quorvin::AudioManager& audio_;
    int last_ = 0;
};

struct OutcomeCall {
    bool success = false;
    int percent = 0;
    bool isFailOfRight = false;
};

class RecordingSink final : public quorvin::LevelOutcomeSink {
public:
    void OptionSuccess(int percent) override { calls.push_back({true, percent, false}); }
    void OptionFailed(int percent, bool isFailOfRight) override { calls.push_back({false, percent, isFailOfRight}); }
    [[nodiscard]] engine::Material FlashMaterial() const override { return engine::Material::Flash; }

    std::vector<OutcomeCall> calls;
};

// Everything a bar value may change on a sprite.
struct SpriteState {
    engine::Vec2 size{0.0f};
    engine::Vec3 localPosition{0.0f};
    engine::Vec3 worldPosition{0.0f};
    engine::Vec3 euler{0.0f};
    engine::Vec3 scale{0.0f};

    static SpriteState Of(const engine::SpriteRenderer& sprite) {
        const engine::Node& n = sprite.node();
        return {sprite.size(), n.localPosition(), n.position(), n.localEulerAngles(), n.localScale()};
    }
};

// The shortest signed distance between two angles, in degrees.
inline float AngleGap(float a, float b) {
    float gap = std::fmod(a - b, 360.0f);
    if (gap > 180.0f) gap -= 360.0f;
    if (gap < -180.0f) gap += 360.0f;
    return gap;
}

// World positions follow local ones; a test that sets a local position compares without them.
inline void ExpectSameState(const SpriteState& actual, const SpriteState& expected, const std::string& what,
                            bool compareWorld = true) {
    constexpr float kTol = 1e-3f;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(actual.size[i], expected.size[i], kTol) << what << " size[" << i << "]";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.localPosition[i], expected.localPosition[i], kTol) << what << " localPosition[" << i << "]";
        if (compareWorld) {
            EXPECT_NEAR(actual.worldPosition[i], expected.worldPosition[i], kTol) << what << " position[" << i << "]";
        }
        EXPECT_NEAR(AngleGap(actual.euler[i], expected.euler[i]), 0.0f, kTol) << what << " euler[" << i << "]";
        EXPECT_NEAR(actual.scale[i], expected.scale[i], kTol) << what << " scale[" << i << "]";
    }
}

// A test world holding one instance of a level fixture, with a recording sink installed.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareCharacterContent(tw);
        root = tw.Build(ReadFixture(FixtureName()));
        ASSERT_NE(root, nullptr);
        level = root->GetComponent<quorvin::LevelMake>();
        ASSERT_NE(level, nullptr);
    }

    [[nodiscard]] virtual std::string FixtureName() const { return "level/two_options.json"; }

    [[nodiscard]] engine::SpriteRenderer& Sprite(const std::string& path) const {
        auto* sprite = root->Find(path) != nullptr ? root->Find(path)->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (sprite == nullptr) throw std::runtime_error("fixture has no sprite at " + path);
        return *sprite;
    }
    [[nodiscard]] SpriteState State(const std::string& path) const { return SpriteState::Of(Sprite(path)); }

    // Every sprite of the two-option fixture.
    [[nodiscard]] static std::vector<std::string> AllSprites() {
        std::vector<std::string> paths;
        for (const char* side : {"Right", "Wrong"}) {
            for (const char* name : {"A", "B", "Follow", "Shadow", "Guide"}) paths.push_back(std::string(side) + "/" + name);
        }
        paths.push_back("Right/B/B1");
        paths.push_back("Right/B/B2");
        return paths;
    }
    [[nodiscard]] std::vector<SpriteState> Snapshot() const {
        std::vector<SpriteState> states;
        for (const std::string& path : AllSprites()) states.push_back(State(path));
        return states;
    }
    void ExpectUnchanged(const std::vector<SpriteState>& before, const std::string& what) const {
        const std::vector<std::string> paths = AllSprites();
        for (std::size_t i = 0; i < paths.size(); ++i) ExpectSameState(State(paths[i]), before[i], what + " " + paths[i]);
    }

    testing_support::TestWorld tw;
    RecordingSink sink;
    quorvin::ScopedOutcomeSink sinkScope{sink};
    engine::Node* root = nullptr;
    quorvin::LevelMake* level = nullptr;
};

}  // namespace level_test

#pragma once
// Plays an animator controller on the node and its children. Enabled, it loops the idle clip;
// a trigger starts its clip from the beginning, and when a one-shot clip ends the idle clip
// resumes (without one, the clip's last values stay). Disabled, it stops and puts back every
// value it changed since it was enabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Node;

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    // Editor values.
    AssetRef<AnimatorController> controller;  // resource path under the asset root ("Animators/Pulse")
    float speed = 1.0f;

    void SetController(std::shared_ptr<const AnimatorController> value);

    // Starts the trigger's clip now. An unknown trigger is logged; while the animator is disabled
    // or inactive the trigger is ignored, as there is nothing playing to react to it.
    void SetTrigger(std::string_view name);

    // The clip playing ("" when none), and its time in seconds.
    [[nodiscard]] const std::string& currentClip() const;
    [[nodiscard]] float clipTime() const { return time_; }
    [[nodiscard]] bool IsPlaying() const { return clip_ != nullptr; }

protected:
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;

private:
    // Found again by path when restoring, so a child destroyed meanwhile is simply skipped.
    struct Saved {
        std::string path;
        AnimatedProperty property = AnimatedProperty::Scale;
        std::vector<float> values;  // x and y for Scale, one alpha per colour component for Alpha
    };

    void Play(const AnimatorClip* clip);
    void Sample();
    void Write(Node& target, const std::string& path, AnimatedProperty property, float value);
    void RestoreAll();

    const AnimatorClip* clip_ = nullptr;
    float time_ = 0.0f;
    std::vector<Saved> saved_;
    std::vector<std::string> warnedPaths_;
};

}  // namespace engine

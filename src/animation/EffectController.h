#pragma once
// The verdict on screen: the right mark (with the success effect), the wrong mark, each with its
// sound, and the percentage that counts up to the attempt's score. Every call hides again what it
// showed through its own short timed sequence.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace quorvin {

class EffectController : public engine::Component {
public:
    static constexpr const char* kTypeName = "EffectController";
    // The right mark shows this long, and the success effect this much longer.
    static constexpr float kRightMarkTime = 1.5f;
    static constexpr float kEffectAfterMark = 0.5f;
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    void PlayRightAni(bool isNeedEffect);
    void PlayWrongAni();
    void PlayProgressAni(int tarValue);

    // The text the count-up shows for a value: its decimal form followed by "%".
    [[nodiscard]] static std::string ProgressText(int value);

    // Editor references.
    engine::Animator* ani_right_wrong = nullptr;
    engine::Animator* ani_progress = nullptr;
    engine::Node* effect_success = nullptr;
    engine::Node* trans_right = nullptr;
    engine::Node* trans_wrong = nullptr;
    engine::Text* text_progress = nullptr;

private:
    engine::Sequence WaitDisableEffect();
    engine::Sequence WaitDisableEffect_wrong();
    engine::Sequence WaitUpdateText(int tarValue);

    // A reference the scene left empty is reported, once per call, and the step is skipped.
    [[nodiscard]] bool Has(const void* reference, const char* fieldName) const;
    void SetProgressText(int value) const;
};

}  // namespace quorvin

#pragma once
// Moves its object under another parent but keeps turning with the former parent, at its own
// starting angle, and optionally keeps being scaled by it relative to its own starting scale.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

class LevelHelp : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelHelp";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::Node* parentTrans = nullptr;
    bool isAffectedByRotate = false;
    engine::Node* tarParentTrans = nullptr;
    float rotateModifyValue = 0.0f;
    bool isNeedScale = false;
    float scale_x = 0.0f;
    float scale_y = 0.0f;

protected:
    void Start() override;
    void Update(float dt) override;
};

}  // namespace quorvin

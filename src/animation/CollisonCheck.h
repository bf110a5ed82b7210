#pragma once
// Shows its object's first child while a collider tagged "target" touches its trigger area.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

class CollisonCheck : public engine::Component {
public:
    static constexpr const char* kTypeName = "CollisonCheck";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static constexpr const char* kTargetTag = "target";

    engine::Node* green = nullptr;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace quorvin

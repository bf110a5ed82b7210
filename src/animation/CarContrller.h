#pragma once
// A prop that sinks to a local height of 0.1 over a character's before-failed-0 lead-in, read when
// the prop first becomes active (often switched on by that lead-in's sprite swap).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

class SpineController;

class CarContrller : public engine::Component {
public:
    static constexpr const char* kTypeName = "CarContrller";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    static constexpr float kTargetHeight = 0.1f;

    engine::Node* tarTrans = nullptr;
    SpineController* sp = nullptr;

protected:
    void Start() override;
};

}  // namespace quorvin

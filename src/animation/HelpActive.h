#pragma once
// After a delay, switches an object on and/or takes its rotation back to none.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

class HelpActive : public engine::Component {
public:
    static constexpr const char* kTypeName = "HelpActive";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::Node* actiTran = nullptr;
    float time_wait = 1.0f;
    bool resetRotate = false;
    bool isNeedWaitActive = true;

protected:
    void Start() override;

private:
    engine::Sequence WaitActivce();
    engine::Sequence WaitResetRotate();
};

}  // namespace quorvin

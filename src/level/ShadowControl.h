#pragma once
// Put on each shadow object and target mark of a level: the level shows and hides them through it.
#include "engine/core/Component.h"

namespace quorvin {

class ShadowControl : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShadowControl";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    void ActiveControl(bool isActive);
};

}  // namespace quorvin

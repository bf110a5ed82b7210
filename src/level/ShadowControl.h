#pragma once
// Put on each shadow object and target mark of a level: the level shows and hides them through it.
#include "engine/core/Component.h"

namespace quorvin {

class ShadowControl : public engine::Component {
public:
    [[nodiscard]] const char* TypeName() const override { return "ShadowControl"; }

    void ActiveControl(bool isActive);
};

}  // namespace quorvin

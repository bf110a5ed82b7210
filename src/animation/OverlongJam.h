#pragma once
// A bar-driven item that is too long to drop into place: when its object first becomes active (often
// switched on by a failure lead-in's sprite swap, so the object is the dust of the blow) and the
// item's drawn length (with `isScale` its node's scale: a ball too big for its hole) is beyond
// `maxFit`, it tips `tarTrans` by `jamTurn` degrees and `jamMove` over `jamTime`, so that an overshoot
// reads as a jam and not as a bridge. With `failsShort` it is the other side: an item shorter than
// `maxFit` slips (a ball small enough drops down its hole, a leg that does not reach lets the ramp
// sag). Otherwise the object switches itself off again and the item stays put. A `walker` walking onto the item steps off into his fall
// `dropAfter` seconds after the jam began, at the near edge, rather than walking on over nothing.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace quorvin {

class SpineController;

class OverlongJam : public engine::Component {
public:
    static constexpr const char* kTypeName = "OverlongJam";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::SpriteRenderer* sp_length = nullptr;
    bool isHeight = false;  // the drawn height is the length, not the width
    bool isScale = false;   // the node's scale is the length (a Scale item), not the drawn size
    float maxFit = 1.0f;
    bool failsShort = false;  // slips below maxFit instead of jamming above it
    engine::Node* tarTrans = nullptr;
    float jamTurn = 0.0f;
    engine::Vec3 jamMove{0.0f};
    float jamTime = 0.4f;
    SpineController* walker = nullptr;
    float dropAfter = -1.0f;  // below 0: the walker's walk is left alone

    [[nodiscard]] bool jammed() const { return jammed_; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool jammed_ = false;
    bool dropped_ = false;
    float elapsed_ = 0.0f;
    engine::Vec3 fromPosition_{0.0f};
    engine::Vec3 fromAngles_{0.0f};
};

}  // namespace quorvin

#include "animation/OverlongJam.h"

#include <algorithm>

#include "animation/SpineController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace quorvin {

void OverlongJam::Fields(engine::FieldList& f) {
    f.Add("sp_length", sp_length);
    f.Add("isHeight", isHeight);
    f.Add("isScale", isScale);
    f.Add("maxFit", maxFit);
    f.Add("failsShort", failsShort);
    f.Add("tarTrans", tarTrans);
    f.Add("jamTurn", jamTurn);
    f.Add("jamMove", jamMove);
    f.Add("jamTime", jamTime);
    f.Add("walker", walker);
    f.Add("dropAfter", dropAfter);
}

void OverlongJam::Start() {
    if (sp_length == nullptr || tarTrans == nullptr) {
        engine::Log::Error("OverlongJam on '" + node().name() + "': " + (sp_length == nullptr ? "sp_length" : "tarTrans") +
                           " is not set; nothing jams");
        return;
    }
    // Read once, at the outcome: the bar no longer moves the item by then.
    const engine::Vec3 scale = sp_length->node().localScale();
    const engine::Vec2 size = sp_length->size();
    const float length = isScale ? (isHeight ? scale.y : scale.x) : (isHeight ? size.y : size.x);
    jammed_ = failsShort ? length < maxFit : length > maxFit;
    fromPosition_ = tarTrans->localPosition();
    fromAngles_ = tarTrans->localEulerAngles();
    if (!jammed_) node().SetActive(false);
}

void OverlongJam::Update(float dt) {
    if (!jammed_ || tarTrans == nullptr) return;
    const bool tipping = elapsed_ < jamTime;
    elapsed_ += dt;
    if (walker != nullptr && dropAfter >= 0.0f && !dropped_ && elapsed_ >= dropAfter) {
        // Nothing lies across the gap to walk on: he stops and drops from where he stands at once; the
        // failed phase still starts its fall animation at its own time.
        dropped_ = true;
        walker->isNeedWalk = false;
        walker->isNeedFall = true;
    }
    if (!tipping) return;
    const float t = jamTime > 0.0f ? std::min(elapsed_ / jamTime, 1.0f) : 1.0f;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // a blow: fast, then it settles
    tarTrans->SetLocalPosition(fromPosition_ + jamMove * eased);
    tarTrans->SetLocalEulerAngles(fromAngles_ + engine::Vec3{0.0f, 0.0f, jamTurn * eased});
}

}  // namespace quorvin

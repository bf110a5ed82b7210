/*
 * Start records the parent, the starting scale and the starting z angle before it moves the object
 * under tarParentTrans. From then on Update rebuilds the rotation and scale each frame from that
 * recorded parent, not from the current one.
 */
#include "animation/LevelHelp.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace quorvin {

void LevelHelp::Fields(engine::FieldList& f) {
    f.Add("isAffectedByRotate", isAffectedByRotate);
    f.Add("tarParentTrans", tarParentTrans);
    f.Add("isNeedScale", isNeedScale);
}

void LevelHelp::Start() {
    if (!isAffectedByRotate && !isNeedScale) return;
    // The scale rule alone still needs a parent to scale by: the one the object has now.
    parentTrans = node().parent();
    if (parentTrans == nullptr) {
        engine::Log::Warning("LevelHelp on '" + node().name() + "': the object has no parent to follow; it does nothing");
        return;
    }
    // Must be read before SetParent below, because a change of parent can alter the local values.
    const engine::Vec3 scale = node().localScale();
    scale_x = scale.x;
    scale_y = scale.y;
    if (!isAffectedByRotate) return;
    rotateModifyValue = node().localEulerAngles().z;
    if (tarParentTrans == nullptr) {
        engine::Log::Warning("LevelHelp on '" + node().name() +
                             "': isAffectedByRotate is set but tarParentTrans is not; the object keeps its parent");
        return;
    }
    node().SetParent(tarParentTrans, true);
}

void LevelHelp::Update(float /*dt*/) {
    // Still null when Start found both switches off or no parent.
    if (parentTrans == nullptr) return;
    if (isAffectedByRotate) {
        engine::Vec3 euler = parentTrans->eulerAngles();
        // Only z carries an offset: a parent at 30 degrees and a stored 15 give a world z of 45.
        euler.z += rotateModifyValue;
        node().SetRotation(engine::QuatFromEulerDegrees(euler));
    }
    if (isNeedScale) {
        const engine::Vec3 parentScale = parentTrans->localScale();
        node().SetLocalScale({parentScale.x * scale_x, parentScale.y * scale_y, 1.0f});
    }
}

}  // namespace quorvin

/*
 * Turns a node about its local z axis at a set speed, with enabling as the switch that starts it.
 */
#include "animation/AniTool.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace quorvin {

const engine::EnumInfo& DescribeEnum(AniType) {
    static const engine::EnumInfo info{"AniType", {{"Rotate", 0}}};
    return info;
}

void AniTool::Fields(engine::FieldList& f) {
    f.Add("aniType", aniType);
    f.Add("rotateSpeed", rotateSpeed);
}

void AniTool::OnEnable() {
    if (aniType == AniType::Rotate) isNeedRotate = true;
}

void AniTool::Update(float dt) {
    if (!isNeedRotate) return;
    // About the object's own z: applied on the right, in local space.
    const engine::Quat step = glm::angleAxis(glm::radians(rotateSpeed * dt), engine::Vec3(0.0f, 0.0f, 1.0f));
    // Normalizing keeps rounding errors from building up in the quaternion; at 360 and a dt of
    // 1/60 the step is 6 degrees.
    node().SetLocalRotation(glm::normalize(node().localRotation() * step));
}

}  // namespace quorvin

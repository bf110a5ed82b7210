/*
 * Start records where both nodes stand, and Update places this node from those records plus the
 * watched node's rise, so no error builds up over frames.
 */
#include "animation/BallPoint2Change.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace quorvin {

void BallPoint2Change::Fields(engine::FieldList& f) {
    f.Add("point_1_transform", point_1_transform);
    f.Add("xScale", xScale);
    f.Add("yScale", yScale);
}

void BallPoint2Change::Start() {
    if (point_1_transform == nullptr) {
        engine::Log::Error("BallPoint2Change on '" + node().name() + "': point_1_transform is not set; it stays where it is");
        return;
    }
    point1PosInit = point_1_transform->position();
    point2PosInit = node().position();
    watching_ = true;
}

void BallPoint2Change::Update(float /*dt*/) {
    if (!watching_) return;
    const float rise = point_1_transform->position().y - point1PosInit.y;
    // With both scales at 1.2, a rise of 0.5 moves the object 0.6 right and 0.6 up; z becomes 0.
    node().SetPosition({point2PosInit.x + xScale * rise, point2PosInit.y + yScale * rise, 0.0f});
}

}  // namespace quorvin

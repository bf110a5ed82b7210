/*
 * Keeps its own running world angle and writes it back to the node every frame.
 */
#include "animation/Rotate.h"

#include "engine/core/Node.h"

namespace quorvin {

void Rotate::Start() { angle = node().eulerAngles(); }

void Rotate::Update(float dt) {
    angle.y += dt * kDegreesPerSecond;
    node().SetRotation(engine::QuatFromEulerDegrees(angle));
}

}  // namespace quorvin

#include "animation/CollisonCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

namespace quorvin {

void CollisonCheck::Start() {
    green = node().child(0);
    if (green == nullptr) {
        engine::Log::Error("CollisonCheck on '" + node().name() + "': it shows its first child on contact, but has none");
    }
}

// Each enter and exit acts alone, without counting: one "target" leaving hides the child even
// while another still overlaps.
void CollisonCheck::OnTriggerEnter2D(engine::Collider2D& other) {
    if (green != nullptr && other.CompareTag(kTargetTag)) green->SetActive(true);
}

void CollisonCheck::OnTriggerExit2D(engine::Collider2D& other) {
    if (green != nullptr && other.CompareTag(kTargetTag)) green->SetActive(false);
}

}  // namespace quorvin

/*
 * Sets the alpha of every graphic found under the listed nodes to 0 on enable, and writes the
 * remembered values back on disable.
 */
#include "ui/HidesWhileShown.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"

namespace quorvin {

void HidesWhileShown::Fields(engine::FieldList& fields) { fields.Add("hidden", hidden); }

void HidesWhileShown::OnEnable() {
    for (engine::Node* other : hidden) {
        if (other == nullptr) {
            engine::Log::Error("HidesWhileShown on '" + node().name() + "': an entry of hidden names no node");
            continue;
        }
        for (engine::Graphic* graphic : other->GetComponentsInChildren<engine::Graphic>(true)) {
            faded_.emplace_back(graphic, graphic->color.a);
            graphic->color.a = 0.0f;
        }
    }
}

// An alpha changed by others in the meantime is overwritten here. The list holds plain pointers,
// so the graphics must still exist; clearing it lets the next enable record afresh.
void HidesWhileShown::OnDisable() {
    for (const auto& [graphic, alpha] : faded_) graphic->color.a = alpha;
    faded_.clear();
}

}  // namespace quorvin

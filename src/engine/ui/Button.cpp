/*
 * Turns pointer events into a pressed tint and a click call. Presses and releases go through
 * SetPressed, which tints the graphics on the button's node. A click goes to the function set in
 * code or else to the receiver on the target node, with a warning when there is neither.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Fields(FieldList& f) {
    f.Add("interactable", interactable);
    f.Add("target", target);
    f.Add("index", index);
    f.Add("pressedColor", pressedColor);
}

ButtonClickReceiver* Button::FindReceiver() const {
    if (target == nullptr) return nullptr;
    for (const auto& c : target->components()) {
        if (c->IsDestroyed()) continue;
        // ButtonClickReceiver is not derived from Component, so this casts across the object's
        // bases; the first live component that implements it wins.
        if (auto* receiver = dynamic_cast<ButtonClickReceiver*>(c.get())) return receiver;
    }
    return nullptr;
}

void Button::OnFieldsLoaded() {
    // Content that names a target without a receiver would click into nothing: say so at load.
    if (target != nullptr && FindReceiver() == nullptr) {
        Log::Error(node().name() + ": Button.target: node '" + target->name() +
                   "' has no component that receives button clicks");
    }
}

void Button::Click() {
    if (!interactable) return;
    if (onClick_) {
        onClick_(index);
        return;
    }
    if (ButtonClickReceiver* receiver = FindReceiver()) {
        receiver->OnButtonClick(index, *this);
        return;
    }
    Log::Warning(node().name() + ": Button clicked (index " + std::to_string(index) + ") with no handler");
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    for (Graphic* g : node().GetComponents<Graphic>()) g->SetStateTint(pressed ? pressedColor : Color{});
}

void Button::OnDisable() { SetPressed(false); }

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    if (interactable) SetPressed(true);
}

// Not gated on `interactable`: a button switched off while held still has to lose its tint.
void Button::OnPointerUp(const PointerEvent& /*event*/) { SetPressed(false); }

void Button::OnPointerClick(const PointerEvent& /*event*/) { Click(); }

}  // namespace engine

/*
 * Routes queued pointer events to the components of the node they belong to. DeliverInput drains
 * the queue, and Down, Drag and Up share presses_, which maps a pointer id to the node it went
 * down on. Hit testing goes through canvases and their graphics from last drawn to first, then
 * climbs from the graphic found to a node with a behaviour. Targets are raw pointers, so
 * OnNodeDestroyed has to clear them from presses_ when a node goes away.
 */
#include "engine/ui/InputRouter.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// The UI's own parts, which never handle pointer events themselves.
bool IsPassive(Component& c) {
    return dynamic_cast<Graphic*>(&c) != nullptr || dynamic_cast<RectTransform*>(&c) != nullptr ||
           dynamic_cast<Canvas*>(&c) != nullptr;
}

bool HasBehaviour(const Node& node) {
    for (const auto& c : node.components()) {
        // Disabled and destroyed components do not count, so the press passes up to an ancestor
        // that can still handle it.
        if (!c->IsDestroyed() && c->enabled() && !IsPassive(*c)) return true;
    }
    return false;
}

template <typename Fn>
void Deliver(Node& target, Fn&& fn) {
    // A handler may add components or destroy things: walk a snapshot, check each before calling.
    std::vector<Component*> snapshot;
    // Components added by a handler miss this event. Those destroyed by one must stay allocated
    // until the loop ends, because IsDestroyed is called on each pointer.
    for (const auto& c : target.components()) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

InputRouter& InputRouter::For(World& world) {
    if (auto* router = world.GetSystem<InputRouter>()) return *router;
    return world.AddSystem(std::make_unique<InputRouter>());
}

Node* InputRouter::TopmostElement(World& world, Vec2 canvasPoint) {
    std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
    std::vector<Graphic*> graphics;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        const Vec2 p = canvas.FromViewUnits(canvasPoint);
        const Vec3 world3 = Vec3(canvas.CanvasToWorld() * Vec4(p, 0.0f, 1.0f));
        CollectGraphics(canvas, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            // The first hit ends the search, so a raycast target blocks what lies behind it even
            // if no behaviour handles the press.
            if ((*g)->raycastTarget && (*g)->ContainsWorldPoint(world3)) return &(*g)->node();
        }
    }
    return nullptr;
}

Node* InputRouter::HitTest(World& world, Vec2 canvasPoint) {
    Node* element = TopmostElement(world, canvasPoint);
    for (Node* n = element; n != nullptr; n = n->parent()) {
        if (HasBehaviour(*n)) return n;
        // The canvas's own node has been checked by now; nodes above it never receive the press.
        if (n->GetComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
}

Node* InputRouter::PressedNode(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : it->second.target;
}

void InputRouter::DeliverInput(World& world) {
    // Handlers may push new events (a simulated tap); those wait for the next frame.
    std::deque<RawPointerEvent> events;
    events.swap(queue_);
    for (const RawPointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down: Down(world, e); break;
            case PointerPhase::Drag: Drag(e); break;
            case PointerPhase::Up: Up(world, e); break;
        }
    }
}

void InputRouter::Down(World& world, const RawPointerEvent& e) {
    if (presses_.count(e.pointerId) != 0) return;  // a repeated down without an up
    // A finger turned away here gets no entry in presses_, so its later drags and its up are
    // ignored too.
    if (!world.settings().multiTouchEnabled && !presses_.empty()) return;
    Press press;
    press.target = HitTest(world, e.position);
    press.pressPosition = e.position;
    press.last = e.position;
    // Stored before the handlers run, so IsPressed is already true inside them and OnNodeDestroyed
    // can clear the target if one destroys it.
    presses_[e.pointerId] = press;
    if (press.target == nullptr) return;
    const PointerEvent event{PointerPhase::Down, e.pointerId, e.position, Vec2(0.0f), e.position};
    Deliver(*press.target, [&](Component& c) { ComponentHooks::PointerDown(c, event); });
}

void InputRouter::Drag(const RawPointerEvent& e) {
    auto it = presses_.find(e.pointerId);
    if (it == presses_.end()) return;
    Press& press = it->second;
    // Measured from the previous event: a press at x 100 dragged to 110 and then 115 gives deltas
    // of 10 and 5, while the press position stays 100.
    const Vec2 delta = e.position - press.last;
    if (delta == Vec2(0.0f)) return;
    press.last = e.position;
    if (press.target == nullptr) return;
    const PointerEvent event{PointerPhase::Drag, e.pointerId, e.position, delta, press.pressPosition};
    Node* target = press.target;
    Deliver(*target, [&](Component& c) { ComponentHooks::PointerDrag(c, event); });
}

void InputRouter::Up(World& world, const RawPointerEvent& e) {
    auto it = presses_.find(e.pointerId);
    if (it == presses_.end()) return;
    const Press press = it->second;
    // Erased before the handlers run, so they see the pointer as released.
    presses_.erase(it);
    if (press.target == nullptr) return;
    const PointerEvent event{PointerPhase::Up, e.pointerId, e.position, e.position - press.last, press.pressPosition};
    Node* target = press.target;
    Deliver(*target, [&](Component& c) { ComponentHooks::PointerUp(c, event); });
    // The up handler may have destroyed or hidden the target; OnNodeDestroyed cannot reach this copy.
    if (target->IsPendingDestroy() || !target->activeInHierarchy()) return;
    // Hit tested after PointerUp, so the result reflects what that handler changed. Distance does
    // not matter: dragging away and back still clicks, and so does releasing over another child
    // graphic that resolves to the same node.
    if (HitTest(world, e.position) == target) {
        Deliver(*target, [&](Component& c) { ComponentHooks::PointerClick(c, event); });
    }
}

void InputRouter::OnNodeDestroyed(Node& node) {
    for (auto& [id, press] : presses_) {
        // Destroying an ancestor counts as well. The entry stays with a null target, so the
        // pointer is still held but its drags and up reach nobody.
        if (press.target != nullptr && (press.target == &node || press.target->IsDescendantOf(node))) {
            press.target = nullptr;
        }
    }
}

}  // namespace engine

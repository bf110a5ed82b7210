#pragma once
// Turns raw pointer events into UI pointer events, at frame step 3. A press goes to the topmost UI
// element under it; that element's drags and its release follow the pointer wherever it goes, and a
// release is delivered only for a press that began on the element. A release over the element that
// was pressed is also a click. With multi-touch off, a second finger is ignored while one is down.
//
// The window, the --input script and tests all push the same raw events, in canvas reference units
// (1080 x 1920, y down).
#include <cstdint>
#include <deque>
#include <map>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Node;
class World;

struct RawPointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;  // 0 the mouse, 1.. fingers
    Vec2 position{0.0f};
};

class InputRouter : public WorldSystem {
public:
    // The world's router, added on first use.
    static InputRouter& For(World& world);

    void Push(const RawPointerEvent& event) { queue_.push_back(event); }
    [[nodiscard]] std::size_t pending() const { return queue_.size(); }

    void DeliverInput(World& world) override;
    void OnNodeDestroyed(Node& node) override;

    // The node that receives a press at this canvas point: the topmost raycast-target graphic there,
    // or its nearest ancestor with a behaviour (a component other than the UI's own layout and
    // graphics). Null when no UI element is there.
    [[nodiscard]] static Node* HitTest(World& world, Vec2 canvasPoint);
    // The topmost raycast-target graphic's own node at this point, or null.
    [[nodiscard]] static Node* TopmostElement(World& world, Vec2 canvasPoint);

    [[nodiscard]] bool IsPressed(int pointerId) const { return presses_.count(pointerId) != 0; }
    [[nodiscard]] Node* PressedNode(int pointerId) const;

private:
    struct Press {
        Node* target = nullptr;  // null: the press began on nothing, but still holds the pointer
        Vec2 pressPosition{0.0f};
        Vec2 last{0.0f};
    };

    void Down(World& world, const RawPointerEvent& e);
    void Drag(const RawPointerEvent& e);
    void Up(World& world, const RawPointerEvent& e);

    std::deque<RawPointerEvent> queue_;
    std::map<int, Press> presses_;
};

}  // namespace engine

#pragma once
// A clickable UI element: a click (press and release on it) calls the game with the button's fixed
// index. Content wires it to a component on the `target` node that implements ButtonClickReceiver;
// code may set a function instead, which then takes precedence. While pressed, the graphic on the
// same node is tinted with `pressedColor`.
//   {"type": "Button", "target": "HUD", "index": 2}
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Button;

// What a Button's target node implements to receive its clicks.
class ButtonClickReceiver {
public:
    virtual void OnButtonClick(int index, Button& button) = 0;

protected:
    ~ButtonClickReceiver() = default;
};

class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    bool interactable = true;
    Node* target = nullptr;
    std::int32_t index = 0;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};

    void SetOnClick(std::function<void(int)> handler) { onClick_ = std::move(handler); }
    // What a click does, also callable from code (a keyboard shortcut, a test).
    void Click();
    [[nodiscard]] bool pressed() const { return pressed_; }

protected:
    void OnFieldsLoaded() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    [[nodiscard]] ButtonClickReceiver* FindReceiver() const;
    void SetPressed(bool pressed);

    std::function<void(int)> onClick_;
    bool pressed_ = false;
};

}  // namespace engine

#pragma once
// A canvas built from JSON in a test world, and a component that journals the pointer events it gets.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/ui/InputRouter.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

struct Received {
    std::string what;  // "down A", "drag A", "up A", "click A"
    engine::Vec2 position{0.0f};
    engine::Vec2 delta{0.0f};
};

inline std::vector<Received>* journal = nullptr;

class PointerProbe : public engine::Component {
public:
    static constexpr const char* kTypeName = "PointerProbe";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList&) override {}

protected:
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const engine::PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { Note("click", e); }

private:
    void Note(const char* what, const engine::PointerEvent& e) {
        if (journal != nullptr) journal->push_back({std::string(what) + " " + node().name(), e.position, e.delta});
    }
};

inline void RegisterProbe() { engine::ComponentRegistry::Instance().Register<PointerProbe>(); }

// Pushes raw events and runs the frame that delivers them.
inline void Send(testing_support::TestWorld& tw, std::initializer_list<engine::RawPointerEvent> events) {
    auto& router = engine::InputRouter::For(tw.world());
    for (const auto& e : events) router.Push(e);
    tw.Step();
}

inline engine::RawPointerEvent Down(float x, float y, int id = 0) { return {engine::PointerPhase::Down, id, {x, y}}; }
inline engine::RawPointerEvent Drag(float x, float y, int id = 0) { return {engine::PointerPhase::Drag, id, {x, y}}; }
inline engine::RawPointerEvent Up(float x, float y, int id = 0) { return {engine::PointerPhase::Up, id, {x, y}}; }

}  // namespace ui_test

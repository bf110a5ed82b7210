#pragma once
// Scripted pointer input: JSON lines of timed events in canvas units, fed into the world's input
// router at the frame whose clock reaches their time.
//   {"t": 1.5, "type": "down", "x": 540, "y": 1500}     then "drag" and "up"; "id" picks a finger (default 0)
//   {"t": 3.0, "tap": "StartBtn"}                       down and up at that UI element's centre
// Blank lines and lines starting with '#' are skipped. Times must not go backwards.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace app {

struct ScriptEvent {
    double t = 0.0;
    int line = 0;
    std::optional<engine::PointerPhase> phase;  // set for pointer events
    int pointerId = 0;
    engine::Vec2 position{0.0f};
    std::string tap;  // set for taps
};

class InputScript {
public:
    // Errors name the file and line: "input.jsonl:3: \"x\" must be a number".
    [[nodiscard]] static bool Load(const std::filesystem::path& file, InputScript& out, std::string& error);
    [[nodiscard]] static bool Parse(const std::string& text, const std::string& sourceName, InputScript& out,
                                    std::string& error);

    // Pushes every event due by `frameTime` (the clock of the frame about to run) into the router.
    // False with `error` set when a tap names no UI element.
    [[nodiscard]] bool Feed(engine::World& world, double frameTime, std::string& error);

    [[nodiscard]] bool finished() const { return next_ >= events_.size(); }
    [[nodiscard]] const std::vector<ScriptEvent>& events() const { return events_; }
    [[nodiscard]] double lastTime() const { return events_.empty() ? 0.0 : events_.back().t; }

    // The centre of a UI element in canvas units, through its full transform.
    [[nodiscard]] static std::optional<engine::Vec2> CanvasCentre(const engine::Node& node);
    // The first active node with that name under any world root.
    [[nodiscard]] static engine::Node* FindByName(engine::World& world, const std::string& name);

private:
    std::string source_;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace app

#pragma once
// Scripted pointer input: JSON lines of timed events in canvas units, fed into the world's input
// router at the frame whose clock reaches their time.
//   {"t": 1.5, "type": "down", "x": 540, "y": 1500}     then "drag" and "up"; "id" picks a finger (default 0)
//   {"t": 3.0, "tap": "StartBtn"}                       down and up at that UI element's centre
// Blank lines and lines starting with '#' are skipped. Times must not go backwards. A file is
// read one line at a time, once to check it all before the run and again as its events fall due,
// so a script of any length takes the memory of its longest line.
#include <filesystem>
#include <istream>
#include <memory>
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

    [[nodiscard]] bool finished() const { return !upcoming_; }
    // The next event not fed yet; Advance reads the one after it.
    [[nodiscard]] const std::optional<ScriptEvent>& upcoming() const { return upcoming_; }
    [[nodiscard]] bool Advance(std::string& error) { return Read(upcoming_, error); }

    // The centre of a UI element in canvas units, through its full transform.
    [[nodiscard]] static std::optional<engine::Vec2> CanvasCentre(const engine::Node& node);
    // The first active node with that name under any world root.
    [[nodiscard]] static engine::Node* FindByName(engine::World& world, const std::string& name);

private:
    // Checks every line from the start, then goes back to the first event.
    [[nodiscard]] bool Open(std::unique_ptr<std::istream> in, std::string& error);
    // The next event of the stream, or none at its end.
    [[nodiscard]] bool Read(std::optional<ScriptEvent>& out, std::string& error);

    std::string source_;
    std::unique_ptr<std::istream> in_;
    std::optional<ScriptEvent> upcoming_;
    int line_ = 0;
    std::optional<double> lastTime_;
};

}  // namespace app

/*
 * Checks a script of timed events, then plays it back one event ahead. Load and Parse differ
 * mainly in the stream they give to Open, which reads it through once for faults, rewinds it and
 * leaves the first event in upcoming_. Feed then takes events from upcoming_ while they are due,
 * refilling it through Read, and turns a tap into a press and release at the named node's centre.
 */
#include "app/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"

namespace app {

using nlohmann::json;

namespace {

// Time tolerance: times written as decimals meet frame clocks summed from float steps.
constexpr double kTimeEpsilon = 1e-6;

bool Number(const json& j, const char* key, double& out, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) {
        why = std::string("missing \"") + key + "\"";
        return false;
    }
    if (!it->is_number()) {
        why = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out)) {
        why = std::string("\"") + key + "\" must be finite";
        return false;
    }
    return true;
}

bool ParseLine(const std::string& text, ScriptEvent& e, std::string& why) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "each line must be a JSON object";
        return false;
    }
    // A misspelt key is refused here; otherwise an "ID" would be ignored and the event would go to
    // pointer 0.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "t" && k != "type" && k != "x" && k != "y" && k != "id" && k != "tap") {
            why = "unknown key \"" + k + "\"";
            return false;
        }
    }
    if (!Number(j, "t", e.t, why)) return false;
    if (e.t < 0.0) {
        why = "\"t\" must not be negative";
        return false;
    }
    if (j.contains("tap")) {
        if (!j["tap"].is_string() || j["tap"].get<std::string>().empty()) {
            why = "\"tap\" must name a node";
            return false;
        }
        if (j.contains("type") || j.contains("x") || j.contains("y")) {
            why = "a tap has only \"t\" and \"tap\" (and \"id\")";
            return false;
        }
        // phase stays empty for a tap, and Feed tells the two kinds apart by that.
        e.tap = j["tap"].get<std::string>();
    } else {
        if (!j.contains("type") || !j["type"].is_string()) {
            why = "missing \"type\" (down, drag or up) or \"tap\"";
            return false;
        }
        const std::string type = j["type"].get<std::string>();
        if (type == "down") {
            e.phase = engine::PointerPhase::Down;
        } else if (type == "drag") {
            e.phase = engine::PointerPhase::Drag;
        } else if (type == "up") {
            e.phase = engine::PointerPhase::Up;
        } else {
            why = "\"type\" must be down, drag or up, got \"" + type + "\"";
            return false;
        }
        double x = 0.0;
        double y = 0.0;
        if (!Number(j, "x", x, why) || !Number(j, "y", y, why)) return false;
        e.position = {static_cast<float>(x), static_cast<float>(y)};
    }
    if (j.contains("id")) {
        if (!j["id"].is_number_integer() || j["id"].get<int>() < 0) {
            why = "\"id\" must be a pointer number, 0 or more";
            return false;
        }
        e.pointerId = j["id"].get<int>();
    }
    return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& sourceName, InputScript& out, std::string& error) {
    out = InputScript{};
    out.source_ = sourceName;
    return out.Open(std::make_unique<std::istringstream>(text), error);
}

bool InputScript::Load(const std::filesystem::path& file, InputScript& out, std::string& error) {
    // A folder opens as a stream that reads nothing, which would play as an empty script.
    std::error_code ec;
    // The error_code overload does not throw, and a missing path passes the test below, so the
    // failed open reports it.
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = file.string() + ": not a file; the input script must be a file of JSON lines";
        return false;
    }
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        error = file.string() + ": cannot read the input script";
        return false;
    }
    out = InputScript{};
    out.source_ = file.string();
    return out.Open(std::move(in), error);
}

bool InputScript::Open(std::unique_ptr<std::istream> in, std::string& error) {
    in_ = std::move(in);
    // Every fault is found before the run starts, as if the whole script had been read.
    for (std::optional<ScriptEvent> e;;) {
        if (!Read(e, error)) return false;
        if (!e) break;
    }
    // Reading to the end left eofbit and failbit set, and seekg does nothing while failbit is set.
    in_->clear();
    in_->seekg(0);
    line_ = 0;
    // The check left the last event's time here. With events at 1.5 and 3.0, the second pass would
    // refuse 1.5 as going back from 3.0.
    lastTime_.reset();
    return Read(upcoming_, error);
}

// True with out empty means the end of the script; false means a fault, with error set. A script
// never opened has no stream and so reads as ended.
bool InputScript::Read(std::optional<ScriptEvent>& out, std::string& error) {
    out.reset();
    std::string line;
    while (in_ && std::getline(*in_, line)) {
        ++line_;
        // Lines ending in "\r\n" keep the "\r" after getline; without this, an otherwise blank
        // line would reach the parser and fail as bad JSON.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent e;
        e.line = line_;
        std::string why;
        if (!ParseLine(line, e, why)) {
            error = source_ + ":" + std::to_string(line_) + ": " + why;
            return false;
        }
        if (lastTime_ && e.t < *lastTime_) {
            error = source_ + ":" + std::to_string(line_) + ": \"t\" goes back in time";
            return false;
        }
        lastTime_ = e.t;
        out = std::move(e);
        return true;
    }
    // getline stops the same way at the end and on a read error; only badbit tells a failure from
    // a normal finish.
    if (in_ && in_->bad()) {
        error = source_ + ": cannot read the input script";
        return false;
    }
    return true;
}

namespace {

// Skips inactive subtrees, so a hidden node of the same name cannot hide an active one after it.
engine::Node* FindActive(engine::Node& node, const std::string& name) {
    if (!node.activeSelf()) return nullptr;
    // A node is tried before its children, and children in order, so of two active namesakes the
    // first in depth-first order wins.
    if (node.name() == name) return &node;
    for (const auto& child : node.children()) {
        if (engine::Node* found = FindActive(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

engine::Node* InputScript::FindByName(engine::World& world, const std::string& name) {
    for (const auto& root : world.roots()) {
        if (engine::Node* found = FindActive(*root, name)) return found;
    }
    return nullptr;
}

std::optional<engine::Vec2> InputScript::CanvasCentre(const engine::Node& node) {
    const engine::Canvas* canvas = engine::Canvas::Of(node);
    const std::optional<engine::Vec2> c = engine::Canvas::PointOn(node, engine::Vec2(0.5f));
    // Either value may be missing, so canvas is read only after this test. For a canvas whose
    // reference width is twice kCanvasWidth, x = 800 there becomes 400.
    if (canvas == nullptr || !c) return std::nullopt;
    // Back from this canvas's own units to the game view's reference units.
    return *c * engine::Vec2(engine::kCanvasWidth, engine::kCanvasHeight) / canvas->referenceResolution;
}

bool InputScript::Feed(engine::World& world, double frameTime, std::string& error) {
    engine::InputRouter& router = engine::InputRouter::For(world);
    // With t = 0.3 and a clock of 0.2999999, the sum is 0.3000009, so the event is due in this
    // frame instead of one later.
    while (upcoming_ && upcoming_->t <= frameTime + kTimeEpsilon) {
        // The event is moved out first because Advance overwrites upcoming_. If the next line
        // cannot be read, this event is not pushed.
        const ScriptEvent e = std::move(*upcoming_);
        if (!Advance(error)) return false;
        if (e.phase) {
            router.Push({*e.phase, e.pointerId, e.position});
            continue;
        }
        // The node is looked up when the tap falls due, so a script may name nodes that appear
        // during the run.
        engine::Node* node = FindByName(world, e.tap);
        const std::optional<engine::Vec2> centre = node != nullptr ? CanvasCentre(*node) : std::nullopt;
        if (!centre) {
            // e.line is used because line_ has already moved on to the following event.
            error = source_ + ":" + std::to_string(e.line) + ": tap at " + std::to_string(e.t) + " s: " +
                    (node == nullptr ? "no active node named '" + e.tap + "'" : "'" + e.tap + "' is not on a canvas");
            return false;
        }
        router.Push({engine::PointerPhase::Down, e.pointerId, *centre});
        router.Push({engine::PointerPhase::Up, e.pointerId, *centre});
    }
    return true;
}

}  // namespace app

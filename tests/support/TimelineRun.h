#pragma once
// Runs the executable headless on a tiny surface with the bot and the event timeline, and reads back
// the bot's summary line and the timeline's events.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunQuorvin.h"

namespace testing_support {

struct TimelineRun {
    RunResult result;
    nlohmann::json summary;              // the bot's last stdout line, parsed
    std::vector<nlohmann::json> events;  // the timeline, in order
    std::string timelineBytes;

    // The events named `name`, in order.
    [[nodiscard]] std::vector<nlohmann::json> All(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events) {
            if (e["event"] == name) out.push_back(e);
        }
        return out;
    }
    // The first `name` event at or after time `t`; null json when none.
    [[nodiscard]] nlohmann::json First(const std::string& name, double t = -1.0) const {
        for (const auto& e : events) {
            if (e["event"] == name && e["t"].get<double>() >= t - 1e-9) return e;
        }
        return nullptr;
    }
};

// `args` are added to: --headless --size 54x96 --log-level warning --data-dir <dir>/data --events <dir>/<name>
inline TimelineRun RunWithTimeline(const std::string& args, const std::filesystem::path& dir,
                                   const std::string& name = "run.jsonl") {
    TimelineRun run;
    const std::filesystem::path file = dir / name;
    run.result = RunQuorvin("--headless --size 54x96 --log-level warning --data-dir '" + (dir / "data").string() +
                                "' --events '" + file.string() + "' " + args,
                            dir);
    const std::string& out = run.result.stdoutText;
    const auto end = out.find_last_not_of('\n');
    if (end != std::string::npos) {
        const auto start = out.rfind('\n', end);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        run.summary = nlohmann::json::parse(out.substr(from, end + 1 - from), nullptr, false);
    }
    std::ifstream in(file, std::ios::binary);
    run.timelineBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) run.events.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

}  // namespace testing_support

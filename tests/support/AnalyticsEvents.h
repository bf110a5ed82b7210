#pragma once
// The custom events the analytics service wrote, read back from its record file.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/PlatformServices.h"
#include "services/AnalyticsService.h"

namespace testing_support {

using AnalyticsEventList = std::vector<std::pair<std::string, std::string>>;

// Every custom event with a level parameter, as (name, level) pairs in the order sent; waits for the
// services' writers first, since the records are written off the caller's thread.
inline AnalyticsEventList AnalyticsEvents(const quorvin::PlatformServices& services,
                                          const std::filesystem::path& dataDir) {
    services.WaitIdle();
    services.analytics().WaitIdle();
    AnalyticsEventList events;
    std::ifstream in(dataDir / services::AnalyticsService::kRecordFile);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
        if (r.is_object() && r.contains("event") && r.contains("params") && r["params"].contains("level")) {
            events.emplace_back(r["event"].get<std::string>(), r["params"]["level"].get<std::string>());
        }
    }
    return events;
}

}  // namespace testing_support

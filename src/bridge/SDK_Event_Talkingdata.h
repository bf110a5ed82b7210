#pragma once
// Passes the game's analytics calls to the game analytics SDK, one SDK call each.
#include <map>
#include <string>

namespace services {
class AnalyticsService;
}

namespace quorvin {

class SDK_Event_Talkingdata {
public:
    using Parameters = std::map<std::string, std::string>;

    // Null: no analytics service is installed, and every call is dropped.
    explicit SDK_Event_Talkingdata(services::AnalyticsService* service) : service_(service) {}

    void MissionBegin(const std::string& str);
    void MissionCompleted(const std::string& str);
    void MissionFailed(const std::string& str0, const std::string& str1);
    void MissionCustom(const std::string& str0, const Parameters& parameters);

private:
    services::AnalyticsService* service_ = nullptr;
};

}  // namespace quorvin

/*
 * Forwards each mission or custom event unchanged to the analytics service. The null test in every
 * method is what turns a missing service into dropped events, so SDK_Event needs no check of its
 * own when it sends.
 */
#include "bridge/SDK_Event_Talkingdata.h"

#include "services/AnalyticsService.h"

namespace quorvin {

void SDK_Event_Talkingdata::MissionBegin(const std::string& str) {
    if (service_ != nullptr) service_->MissionBegin(str);
}

void SDK_Event_Talkingdata::MissionCompleted(const std::string& str) {
    if (service_ != nullptr) service_->MissionCompleted(str);
}

void SDK_Event_Talkingdata::MissionFailed(const std::string& str0, const std::string& str1) {
    if (service_ != nullptr) service_->MissionFailed(str0, str1);
}

void SDK_Event_Talkingdata::MissionCustom(const std::string& str0, const Parameters& parameters) {
    if (service_ != nullptr) service_->CustomEvent(str0, parameters);
}

}  // namespace quorvin

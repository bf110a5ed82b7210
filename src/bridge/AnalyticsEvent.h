#pragma once
// The game's six custom analytics events, by the index SDK_Event::Mission_Custom takes; the names
// sent are SDK_Event::EventName's ("RV_start" ... "Level_complete").
namespace quorvin {

enum class AnalyticsEvent : int {
    RvStart = 0,
    RvComplete = 1,
    InterstitialBegin = 2,
    InterstitialEnd = 3,
    LevelStart = 4,
    LevelComplete = 5,
};

inline constexpr int kAnalyticsEventCount = 6;

}  // namespace quorvin

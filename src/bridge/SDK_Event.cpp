/*
 * Turns numeric analytics events into named calls that carry a zero-padded level. Mission_Custom
 * checks the thread, builds both texts and passes them to the adapter this component owns.
 * Adapter() creates that adapter on first use, whether from Start or from an earlier event.
 */
#include "bridge/SDK_Event.h"

#include <array>

#include "bridge/MainThread.h"
#include "bridge/PlatformServices.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quorvin {

namespace {

// Indexed by AnalyticsEvent's integer value, so the order matters.
constexpr std::array<const char*, kAnalyticsEventCount> kEventNames = {
    "RV_start", "RV_complete", "Interstitial_begin", "Interstitial_end", "Level_start", "Level_complete",
};

}  // namespace

void SDK_Event::Fields(engine::FieldList& fields) { fields.Add("isDebug", isDebug); }

std::string SDK_Event::EventName(int index) {
    if (index < 0 || index >= static_cast<int>(kEventNames.size())) return {};
    return kEventNames[static_cast<std::size_t>(index)];
}

std::string SDK_Event::LevelParameter(int level) {
    std::string text = std::to_string(level);
    // The size check keeps the unsigned subtraction from wrapping: 42 gets 5 - 2 = 3 zeros and
    // becomes 00042, while 123456 stays as it is.
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    return text;
}

void SDK_Event::Start() { Adapter(); }

SDK_Event_Talkingdata& SDK_Event::Adapter() {
    // An event sent before the first frame must not be lost, so the adapter may come early.
    if (!_sdkEventTalkingdata) {
        PlatformServices* platform = PlatformServices::Of(world());
        if (platform == nullptr) {
            engine::Log::Warning("SDK_Event: no platform services are installed; analytics events are dropped");
        }
        // Made once, so a null service chosen here stays: platform services installed later are
        // not picked up.
        _sdkEventTalkingdata =
            std::make_unique<SDK_Event_Talkingdata>(platform != nullptr ? &platform->analytics() : nullptr);
    }
    return *_sdkEventTalkingdata;
}

void SDK_Event::Mission_Custom(int _name, int _level, int /*value_2_index*/) {
    // Checked before Adapter(), whose creation on first use takes no lock.
    if (!OnMainThread(world(), "SDK_Event.Mission_Custom")) return;
    Adapter().MissionCustom(EventName(_name), {{"level", LevelParameter(_level)}});
}

void SDK_Event::Mission_Begin(int /*_level*/) {}
void SDK_Event::Mission_Completed(int /*_level*/) {}
void SDK_Event::Mission_Failed(int /*_level*/, const std::string& /*_reason*/) {}

}  // namespace quorvin

#pragma once
// The analytics facade through which the game sends its custom events.
#include <cstdint>
#include <memory>
#include <string>

#include "bridge/AnalyticsEvent.h"
#include "bridge/SDK_Event_Talkingdata.h"
#include "engine/core/Component.h"

namespace quorvin {

class SDK_Event final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SDK_Event";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // The event name for an index 0..5 ("RV_start" ... "Level_complete"); "" otherwise.
    [[nodiscard]] static std::string EventName(int index);
    [[nodiscard]] static std::string EventName(AnalyticsEvent event) { return EventName(static_cast<int>(event)); }
    // The "level" parameter: the value in decimal, padded on the left with "0" to five characters.
    [[nodiscard]] static std::string LevelParameter(int level);

    // Sends the custom event `_name` with its "level" parameter; value_2_index is not used.
    void Mission_Custom(int _name, int _level, int value_2_index);
    void Mission_Custom(AnalyticsEvent event, int _level, int value_2_index) {
        Mission_Custom(static_cast<int>(event), _level, value_2_index);
    }
    void Mission_Begin(int _level);
    void Mission_Completed(int _level);
    void Mission_Failed(int _level, const std::string& _reason);

    // The number of play positions, given by the game data store; nothing reads it.
    void SetAllLevelNum(std::int32_t value) { allLevelNum = value; }

    bool isDebug = false;  // editor; not used
    std::int32_t allLevelNum = 0;

protected:
    void Start() override;

private:
    SDK_Event_Talkingdata& Adapter();

    std::unique_ptr<SDK_Event_Talkingdata> _sdkEventTalkingdata;
};

}  // namespace quorvin

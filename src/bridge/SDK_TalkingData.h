#pragma once
// Starts the game analytics SDK when the start-up scene first runs, with the device as account.
#include <string>

#include "bridge/BuildSettings.h"

#include "engine/core/Component.h"

namespace quorvin {

class SDK_TalkingData final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SDK_TalkingData";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void Start() override;

private:
    std::string _talkingDataAppId = BuildSettings::Get().analyticsAppId;  // a credential: never logged
};

}  // namespace quorvin

#pragma once
// The one place where the game meets the platform services: whether a rewarded video or an
// interstitial may be shown, showing them, turning the ad adapter's result codes into callback
// kinds, the banner, the cool-downs after an advertisement, install attribution, the
// phone-state permission and the consent-country list. One per game, reached through
// GameBridge::Instance(). Every entry point runs on the main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/BuildSettings.h"
#include "bridge/CallBackType.h"
#include "data/DataEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace quorvin {

class AdsManager;
class GameData;
class SDK_Event;

class GameBridge final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameBridge";
    using CallBackHandle = Event<CallBackType, const std::string&>::Handler;
    using VedioReadyHandle = Event<>::Handler;

    // The availability answers; callers compare with "true" exactly.
    static constexpr const char* kTrue = "true";
    static constexpr const char* kFalse = "false";
    static constexpr const char* kPhoneStatePermission = "android.permission.READ_PHONE_STATE";
    // The preferences entry that remembers the attribution registration.
    static constexpr const char* kReYunKey = "ReYun";
    static constexpr float kRegisterDelaySeconds = 5.0f;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    [[nodiscard]] static GameBridge* Instance() { return instance; }

    // Editor values and references.
    bool isTest = false;  // advertisements simulated, no banner, does not survive scene changes
    SDK_Event* sDK_Event = nullptr;
    AdsManager* homeScreen_ads = nullptr;
    std::vector<std::string> channelList = BuildSettings::Get().channelList;
    std::int32_t channelIndex = BuildSettings::Get().channelIndex;

    Event<CallBackType, const std::string&> CallBackEvent;
    Event<> VedioReadyEvent;  // raised by TriVedioReadyEvent only

    std::string shareUrl = BuildSettings::Get().shareLink;  // nothing in the game reads it
    float timer_banner = 0.0f;
    std::int32_t countAsk = 0;
    std::array<std::string, 27> GDPR_array = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                              "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU",
                                              "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};
    // Ad network id -> the network's name for the attribution service.
    std::map<std::string, std::string> companyStr = {{"15", "csj"}, {"8", "ylh"}};

    // Properties.
    [[nodiscard]] CallBackType VedioBackType() const { return vedioBackType; }
    void SetVedioBackType(CallBackType value) { vedioBackType = value; }
    [[nodiscard]] CallBackType InserType() const { return inserType; }
    void SetInserType(CallBackType value) { inserType = value; }
    // 1 switches banners and interstitials off. Setting hides the banner first and persists the value.
    [[nodiscard]] std::int32_t IsCanPlayAds() const { return isCanPlayAds; }
    void SetIsCanPlayAds(std::int32_t value);
    [[nodiscard]] bool IsBelowApple6P() const { return isBelowApple6P; }
    void SetIsBelowApple6P(bool value) { isBelowApple6P = value; }
    [[nodiscard]] bool IsNeedCaltimePlayBanner() const { return isNeedCaltimePlayBanner; }
    void SetIsNeedCaltimePlayBanner(bool value) { isNeedCaltimePlayBanner = value; }
    [[nodiscard]] bool IsAleadyGetABTestValue() const { return isAleadyGetABTestValue; }
    void SetIsAleadyGetABTestValue(bool value) { isAleadyGetABTestValue = value; }
    [[nodiscard]] bool IsCurrentPopPanel() const { return isCurrentHavePopPanel; }
    void SetIsCurrentPopPanel(bool value) { isCurrentHavePopPanel = value; }

    // State, for the HUD's and the tests' eyes.
    [[nodiscard]] std::int32_t VedioJudgeNum() const { return vedioJudgeNum; }
    [[nodiscard]] bool IsDebug() const { return isDebug; }
    // The device is a phone (Android or iPhone); desktop builds and the editor are not.
    [[nodiscard]] bool IsMobile() const;
    // channelList[channelIndex], or nothing when the list has no such entry.
    [[nodiscard]] std::optional<std::string> Channel() const;

    // Rewarded video.
    [[nodiscard]] std::string SureIsCanPlayVedio() const;
    void OnClickPlayVedio();
    // "0" reward earned, "1" closed, "2" failed.
    void VedioComplete(const std::string& vedioInfo);

    // Interstitial.
    [[nodiscard]] std::string SureIsCanPlayInserAds() const;
    void OnClickPlayInserAd();
    // "1" closed, "2" failed to show or to play; "0" is ignored.
    void InserComplete(const std::string& inserInfo);

    // Banner.
    void OnClickShowBanner();
    void OnClickHideBanner();

    [[nodiscard]] bool JugdeIsGDPRUser(std::string_view str) const;
    [[nodiscard]] bool IsAndroidOS() const;
    void InitPermission();

    // Install attribution.
    void InitReYun();
    [[nodiscard]] engine::Sequence WaitRegister();
    void RegisterReYun();
    void LoginReYun();
    void ReYunAdsShow(const std::string& network_firm_id, const std::string& network_placement_id);
    void ReYunAdsClick(const std::string& network_firm_id, const std::string& network_placement_id);

    void TriVedioReadyEvent();

    // Platform stubs: the platform side may call them; the game does not.
    void OnClickStartMission(const std::string& eventName);
    void OnClickMissionFailure(const std::string& eventName, const std::string& failCause);
    void OnClickMissionSuccess(const std::string& eventName);
    void OnClickTriggerEvent(const std::string& eventName, const std::string& paraName);
    void ReturnLanguage(const std::string& lanStr);
    void ShowMERC();
    void HideMERC();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool OnMain(std::string_view entryPoint) const;
    void Raise(CallBackType type);
    void GrantVedio();
    [[nodiscard]] static GameData* Data(std::string_view why);
    void ReportChannelProblem() const;

    static inline GameBridge* instance = nullptr;

    CallBackType vedioBackType = CallBackType::None;
    CallBackType inserType = CallBackType::InserCallBack;
    std::int32_t isCanPlayAds = 0;
    std::int32_t vedioJudgeNum = 0;
    bool isBelowApple6P = false;
    bool isNeedCaltimePlayBanner = false;
    bool isAleadyGetABTestValue = false;
    bool isDebug = false;
    bool isCurrentHavePopPanel = false;
};

}  // namespace quorvin

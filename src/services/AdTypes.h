#pragma once
// The vocabulary of the simulated ad mediation service: formats, errors, what a notification
// says about its ad, and how the simulated networks behave.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class AdFormat { RewardedVideo, Interstitial, Banner };
[[nodiscard]] const char* ToString(AdFormat format);

// Stable numbers, so that logs stay comparable between runs.
enum class AdErrorCode : int {
    NotInitialised = 1001,  // a load or show before Init()
    InvalidRequest = 1002,  // an empty placement id, a banner size that is not positive
    InitFailed = 1003,      // Init() was refused (missing app id or key)
    NoFill = 2001,          // no network had an ad for the request
    NotReady = 3001,        // show without a loaded ad
    AlreadyShowing = 3002,  // a full-screen ad is already on screen
    PlaybackFailed = 3003,  // the ad's video would not play
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;

    [[nodiscard]] int Number() const { return static_cast<int>(code); }
};

// What the mediation reports about the ad behind a notification (a real SDK's callback
// information map).
struct AdCallbackInfo {
    std::string placementId;         // the mediation's placement
    int networkFirmId = 0;           // the ad network that filled it
    std::string networkPlacementId;  // that network's own placement id
    std::string showId;              // one per display; empty until the ad is shown
    std::string channel;
    std::string subChannel;

    // {"placement_id": ..., "network_firm_id": 15, "network_placement_id": ..., "show_id": ...,
    //  "channel": ..., "sub_channel": ...}
    [[nodiscard]] std::string ToJson() const;
};

struct BannerSize {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

enum class BannerPosition { Top, Bottom };

enum class ConsentStatus { Unknown, Personalized, NonPersonalized };
[[nodiscard]] const char* ToString(ConsentStatus status);

// Init(): the credentials are build settings passed in by the caller. The key is kept in memory
// only; neither the id nor the key is ever logged.
struct AdInitConfig {
    std::string appId;
    std::string appKey;
    std::string channel;
    std::string subChannel;
};

// How the simulated networks behave. Every probability is within 0..1.
struct AdSimulation {
    double fillProbability = 1.0;         // a load finds an ad
    double latencySeconds = 1.0;          // from a load (or Init) to its answer
    double playFailureProbability = 0.0;  // a show fails to play
    double earlyCloseProbability = 0.0;   // headless: closed before the end, so no reward
    double clickProbability = 0.0;        // headless: the player taps the ad while it shows
    double adLengthSeconds = 15.0;        // how long a full-screen ad lasts
    double bannerRefreshSeconds = 0.0;    // a shown banner refreshes this often; 0 never
    // A load after a no-fill on the same placement answers no sooner than this. Adapters reload
    // at once on failure; with no floor, a fill of 0 at latency 0 would spin the worker.
    double retryAfterNoFillSeconds = 1.0;
    bool rewardAfterClose = false;        // some networks report the reward after the close
    ConsentStatus consentAnswer = ConsentStatus::Personalized;  // what the consent dialog answers
    std::vector<int> networkFirmIds = {15, 8};  // the networks that fill, picked evenly
    std::optional<std::uint32_t> seed;    // none: a different run each launch

    // Empty when usable; otherwise a message naming the bad field and its value.
    [[nodiscard]] std::string Validate() const;
};

}  // namespace services

/*
 * Copies the values defined by the build into one settings object, made on the first Get and
 * shared by every later caller. The channel text is split into a list on the way.
 */
#include "bridge/BuildSettings.h"

namespace quorvin {

std::vector<std::string> SplitChannelList(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // For "a;;b" the pass at 0 keeps "a", the pass at 2 finds an empty item and the pass at 3
    // keeps "b"; start is then 5, past the size of 4, and the loop ends. Dropped items take no
    // position, so "b" has index 1.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

const BuildSettings& BuildSettings::Get() {
    // Initialisation of a local static runs once, even if several threads make the first call.
    static const BuildSettings settings = [] {
        BuildSettings s;
        s.adAppId = QUORVIN_AD_APP_ID;
        s.adAppKey = QUORVIN_AD_APP_KEY;
        s.rewardedPlacementId = QUORVIN_AD_REWARDED_ID;
        s.interstitialPlacementId = QUORVIN_AD_INTERSTITIAL_ID;
        s.bannerPlacementId = QUORVIN_AD_BANNER_ID;
        s.analyticsAppId = QUORVIN_ANALYTICS_APP_ID;
        s.attributionAppKey = QUORVIN_ATTRIBUTION_APP_KEY;
        s.channelList = SplitChannelList(QUORVIN_CHANNEL_LIST);
        s.channelIndex = QUORVIN_CHANNEL_INDEX;
        s.shareLink = QUORVIN_SHARE_LINK;
        return s;
    }();
    return settings;
}

}  // namespace quorvin

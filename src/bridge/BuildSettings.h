#pragma once
// The service credentials, channels and share link this build was configured with. They come
// from the build (CMake cache variables); the logic reads them here and nowhere else. The keys
// are for handing to their services only: never log them.
#include <string>
#include <string_view>
#include <vector>

namespace quorvin {

struct BuildSettings {
    std::string adAppId;
    std::string adAppKey;
    std::string rewardedPlacementId;
    std::string interstitialPlacementId;
    std::string bannerPlacementId;
    std::string analyticsAppId;
    std::string attributionAppKey;
    std::vector<std::string> channelList;
    int channelIndex = 0;
    std::string shareLink;

    [[nodiscard]] static const BuildSettings& Get();
};

// "a;b;c" -> {"a", "b", "c"}; empty items are dropped, so "" is an empty list.
[[nodiscard]] std::vector<std::string> SplitChannelList(std::string_view text);

}  // namespace quorvin

#pragma once
// What the three ad-format components share: finding the ad service and the bridge, and the
// network fields of a callback that the attribution reports carry.
#include <string>
#include <string_view>

#include "services/AdTypes.h"

namespace engine {
class World;
}
namespace services {
class AdService;
}

namespace quorvin {

class GameBridge;

// The world's ad service, or null with a warning naming `who`.
[[nodiscard]] services::AdService* AdServiceOf(const engine::World& world, std::string_view who);
// The bridge, or null with a warning saying what is dropped.
[[nodiscard]] GameBridge* BridgeFor(std::string_view what);

// The network id in decimal and the network's placement id, as the bridge's reports take them.
void ReportAdShow(const services::AdCallbackInfo& info);
void ReportAdClick(const services::AdCallbackInfo& info);

}  // namespace quorvin

#pragma once
// `--events FILE`: the timeline of a run as JSON lines, {"t": <game clock>, "frame": N, "event": "...", ...},
// observed after each frame from outside the game: the public state of the flow, the HUD, the bar and
// the effects, the store's and the bridge's events, and the analytics service's records. Nothing in
// the game calls it. Same run, same --dt: the same bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hosts/FrameObserver.h"
#include "data/DataEvent.h"

namespace quorvin {
class GameBridge;
class GameData;
}  // namespace quorvin

namespace app {

class EventTimeline final : public FrameObserver {
public:
    // Null with `error` set when the file cannot be written.
    [[nodiscard]] static std::unique_ptr<EventTimeline> Open(const std::filesystem::path& file,
                                                             const std::filesystem::path& dataDir, std::string& error);

    [[nodiscard]] bool AfterStep(engine::World& world, std::string& error) override;
    [[nodiscard]] bool Finish(engine::World& world, std::string& error) override;

private:
    EventTimeline(std::filesystem::path file, std::filesystem::path analyticsFile);

    using Fields = nlohmann::ordered_json;
    void Emit(const engine::World& world, const char* event, Fields fields = Fields::object());
    void Subscribe();
    void WatchScene(const engine::World& world);
    void WatchLevels(const engine::World& world);
    void WatchHud(const engine::World& world);
    void WatchEffects(const engine::World& world);
    void ReadAnalytics(const engine::World& world);
    void FlushPending(const engine::World& world);

    std::filesystem::path file_;
    std::ofstream out_;
    bool writeFailed_ = false;

    // The store's and the bridge's events arrive during a step; they are written after it.
    std::vector<std::pair<std::string, Fields>> pending_;
    quorvin::GameData* subscribedData_ = nullptr;
    quorvin::GameBridge* subscribedBridge_ = nullptr;
    quorvin::Subscription dataSubscription_;
    quorvin::Subscription bridgeSubscription_;

    // What the last frame showed.
    int sceneIndex_ = -1;
    std::map<std::uint64_t, std::string> levels_;  // level roots by node id: their template names
    bool selectionOpen_ = false;
    bool selectionTaken_ = false;
    bool barShown_ = false;
    float barValue_ = 0.0f;
    bool rightMark_ = false;
    bool wrongMark_ = false;
    std::string percentText_;

    std::filesystem::path analyticsFile_;
    std::uintmax_t analyticsRead_ = 0;  // bytes of the record file already read
    std::string analyticsPartial_;       // a line the worker has not finished
};

}  // namespace app

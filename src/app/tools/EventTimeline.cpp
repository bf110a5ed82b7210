/*
 * Writes a run's events as one JSON object per line, by comparing the game's public state after
 * each frame with what the frame before showed. AfterStep drives the Watch methods, which read the
 * game's singletons and emit a line on a change. Store and bridge events arrive through
 * subscriptions in the middle of a step, wait in pending_, and are written by FlushPending with
 * the clock of the frame. Analytics records are read from their file as it grows. All lines go
 * through Emit, which remembers a failed write until AfterStep or Finish reports it.
 */
#include "app/tools/EventTimeline.h"

#include <cmath>
#include <system_error>

#include "animation/EffectController.h"
#include "bridge/GameBridge.h"
#include "bridge/PlatformServices.h"
#include "data/GameData.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "services/AnalyticsService.h"
#include "ui/UISimple.h"

namespace app {

namespace {

// Six decimals: float sums print the same on every run and read well.
double Rounded(double value) { return std::round(value * 1e6) / 1e6; }

// Groups the bridge's callback types by the sort of ad they concern. A type not listed still gets
// a line, under "other", and the exact type goes into the line's "result".
const char* AdKind(quorvin::CallBackType type) {
    switch (type) {
        case quorvin::CallBackType::VedioSkip:
        case quorvin::CallBackType::VedioNoLoaded:
        case quorvin::CallBackType::VedioClosed: return "rewarded";
        case quorvin::CallBackType::InserCallBack:
        case quorvin::CallBackType::Inser_levelComplete:
        case quorvin::CallBackType::InserFailure: return "interstitial";
        case quorvin::CallBackType::ShowADS:
        case quorvin::CallBackType::ClothADS: return "fullscreen";
        default: return "other";
    }
}

// Asks about the whole hierarchy, so an active node under an inactive parent counts as hidden.
// Null counts as hidden too.
bool Shown(const engine::Node* node) { return node != nullptr && node->activeInHierarchy(); }

}  // namespace

EventTimeline::EventTimeline(std::filesystem::path file, std::filesystem::path analyticsFile)
    : file_(std::move(file)), analyticsFile_(std::move(analyticsFile)) {}

std::unique_ptr<EventTimeline> EventTimeline::Open(const std::filesystem::path& file,
                                                   const std::filesystem::path& dataDir, std::string& error) {
    // The constructor is private, so std::make_unique cannot reach it and the object is created
    // with new here.
    std::unique_ptr<EventTimeline> timeline(
        new EventTimeline(file, dataDir / services::AnalyticsService::kRecordFile));
    // Binary mode keeps '\n' as a single byte on every platform, and trunc drops the timeline of
    // an earlier run.
    timeline->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!timeline->out_) {
        error = file.string() + ": cannot write the event timeline";
        return nullptr;
    }
    // Records of earlier runs in the same data dir are not this run's.
    std::error_code ec;
    // A size that cannot be read, as when the file does not exist yet, means reading from byte 0.
    const std::uintmax_t size = std::filesystem::file_size(timeline->analyticsFile_, ec);
    timeline->analyticsRead_ = ec ? 0 : size;
    return timeline;
}

void EventTimeline::Emit(const engine::World& world, const char* event, Fields fields) {
    // The JSON type keeps insertion order, so t, frame and event lead each line and the event's
    // own fields follow: {"t":1.5,"frame":90,"event":"diamonds","total":20}.
    Fields line = Fields::object();
    line["t"] = Rounded(world.time());
    line["frame"] = world.frameCount();
    line["event"] = event;
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    // An indent of -1 puts the object on one line, and line breaks inside strings are escaped, so
    // one line is one record. The replace handler swaps invalid UTF-8 for a replacement character
    // where the default would throw.
    out_ << line.dump(-1, ' ', false, Fields::error_handler_t::replace) << '\n';
    if (!out_) writeFailed_ = true;
}

void EventTimeline::Subscribe() {
    quorvin::GameData* data = quorvin::GameData::Instance();
    // Runs after every frame but subscribes only when the store is another object or the
    // subscription is no longer active. The second test covers a new store that happens to sit at
    // the old one's address.
    if (data != nullptr && (data != subscribedData_ || !dataSubscription_.IsActive())) {
        subscribedData_ = data;
        // The callback holds this, so the timeline must stay at its address. Open hands it out in
        // a unique_ptr, and moving that leaves the object in place.
        dataSubscription_ = data->GameDataChangeEvent.Subscribe([this](quorvin::GameDataType type) {
            const quorvin::GameData* store = quorvin::GameData::Instance();
            if (store == nullptr) return;
            // The value is read when the event fires, not when the line is written. Two changes
            // within one step give two lines with their own totals and the same time.
            if (type == quorvin::GameDataType::Diamond) pending_.emplace_back("diamonds", Fields{{"total", store->CoinAllNum()}});
            if (type == quorvin::GameDataType::Level) pending_.emplace_back("progress", Fields{{"levelId", store->LevelID()}});
        });
        // Where the store stands when the timeline first sees it.
        pending_.emplace_back("diamonds", Fields{{"total", data->CoinAllNum()}});
        pending_.emplace_back("progress", Fields{{"levelId", data->LevelID()}});
    }
    quorvin::GameBridge* bridge = quorvin::GameBridge::Instance();
    if (bridge != nullptr && (bridge != subscribedBridge_ || !bridgeSubscription_.IsActive())) {
        subscribedBridge_ = bridge;
        bridgeSubscription_ = bridge->CallBackEvent.Subscribe([this](quorvin::CallBackType type, const std::string&) {
            pending_.emplace_back("ad", Fields{{"kind", AdKind(type)}, {"result", std::string(quorvin::ToString(type))}});
        });
    }
}

void EventTimeline::FlushPending(const engine::World& world) {
    // The fields are moved out, so the queue must be cleared afterwards and not written again.
    for (auto& [event, fields] : pending_) Emit(world, event.c_str(), std::move(fields));
    pending_.clear();
}

void EventTimeline::WatchScene(const engine::World& world) {
    const auto* scenes = world.GetSystem<engine::SceneManager>();
    // The index starts at -1, so the first scene loaded gets a line. Only a change of index is
    // seen, so loading the same scene again writes nothing.
    if (scenes == nullptr || scenes->activeSceneIndex() == sceneIndex_) return;
    sceneIndex_ = scenes->activeSceneIndex();
    const auto& list = scenes->buildList();
    const std::string name = sceneIndex_ >= 0 && static_cast<std::size_t>(sceneIndex_) < list.size()
                                 ? list[static_cast<std::size_t>(sceneIndex_)]
                                 : std::string();
    Emit(world, "scene_loaded", Fields{{"index", sceneIndex_}, {"name", name}});
}

// Level instances live under the flow's level parent and its two load holders while they slide.
void EventTimeline::WatchLevels(const engine::World& world) {
    // Levels are told apart by node id, not by name. Replacing one Level_3 with a fresh Level_3
    // gives a destroyed and a created line, while a level that moves between the holders keeps its
    // id and gives none.
    std::map<std::uint64_t, std::string> now;
    const quorvin::GameManager* flow = quorvin::GameManager::Instance();
    if (flow != nullptr) {
        for (const engine::Node* holder : {flow->levelParentTrans, flow->levelTrans_loadNextLevel, flow->levelTrans_loadThisLevel}) {
            if (holder == nullptr) continue;
            for (const auto& child : holder->children()) {
                // A level already marked for destruction counts as gone, even though its node is
                // still in the tree.
                if (child->GetComponent<quorvin::LevelMake>() != nullptr && !child->IsPendingDestroy()) {
                    now.emplace(child->id(), child->name());
                }
            }
        }
    }
    // Departures are written before arrivals, so a level change reads as destroyed, then created.
    // Without a GameManager the new map is empty, and all levels known so far are written as
    // destroyed.
    for (const auto& [id, name] : levels_) {
        if (now.count(id) == 0) Emit(world, "level_destroyed", Fields{{"template", name}});
    }
    const quorvin::GameData* data = quorvin::GameData::Instance();
    for (const auto& [id, name] : now) {
        if (levels_.count(id) == 0) {
            Emit(world, "level_created", Fields{{"levelId", data != nullptr ? data->LevelID() : 0}, {"template", name}});
        }
    }
    levels_ = std::move(now);
}

void EventTimeline::WatchHud(const engine::World& world) {
    const quorvin::UISimple* hud = quorvin::UISimple::Instance();
    if (hud == nullptr) {
        // Without a HUD the remembered state is cleared and no line is written, so the next HUD is
        // compared with a clean start.
        selectionOpen_ = selectionTaken_ = barShown_ = false;
        return;
    }
    const bool taken = hud->IsSelectionTaken();
    const bool itemsShown = hud->select_0 != nullptr && hud->select_1 != nullptr && hud->select_0->childCount() > 0 &&
                            hud->select_1->childCount() > 0;
    // Both slots must hold an item and nothing may be taken yet. A pair with just one slot filled
    // does not count as open.
    const bool open = !taken && itemsShown;
    if (open && !selectionOpen_) {
        const quorvin::GameManager* flow = quorvin::GameManager::Instance();
        const quorvin::GameData* data = quorvin::GameData::Instance();
        Fields fields{{"levelId", data != nullptr ? data->LevelID() : 0}};
        if (flow != nullptr && flow->currentLevelMake != nullptr) fields["group"] = flow->currentLevelMake->currentLevelMakeSelectGroup;
        Emit(world, "selection_opened", std::move(fields));
    }
    if (taken && !selectionTaken_) {
        // The right item sits in slot 0 when the HUD laid the pair out in its base order.
        const bool right = hud->curentSelectState;
        // In base order the right item is in slot 0 and the wrong one in slot 1; in swapped order
        // it is the reverse. Comparing the two flags covers all four cases: wrong taken in swapped
        // order is false == false, so slot 0.
        const int slot = right == hud->currentSlectIsBaseOrder ? 0 : 1;
        Emit(world, "option_chosen", Fields{{"slot", slot}, {"right", right}});
    }
    selectionOpen_ = open;
    selectionTaken_ = taken;

    const quorvin::DragCheck* bar = hud->dragCheck;
    const bool shown = bar != nullptr && Shown(&bar->node());
    if (shown && !barShown_) {
        const bool tip = bar->tipRectTrans != nullptr && Shown(&bar->tipRectTrans->node());
        Emit(world, "bar_shown", Fields{{"value", Rounded(bar->GetProgress())}, {"tip", tip}});
    }
    if (!shown && barShown_) {
        // A hidden bar can still be asked for its progress. If the bar is gone, the value of the
        // last frame that showed it is used.
        const float value = bar != nullptr ? bar->GetProgress() : barValue_;
        Emit(world, "bar_released", Fields{{"value", Rounded(value)}});
    }
    // This is the last known value for a bar that disappears, so it is refreshed on every frame
    // that shows it. The pointer is set here, since shown requires it.
    if (shown) barValue_ = bar->GetProgress();
    barShown_ = shown;
}

void EventTimeline::WatchEffects(const engine::World& world) {
    const quorvin::GameManager* flow = quorvin::GameManager::Instance();
    const quorvin::EffectController* effects = flow != nullptr ? flow->effectControl : nullptr;
    const bool right = effects != nullptr && Shown(effects->trans_right);
    const bool wrong = effects != nullptr && Shown(effects->trans_wrong);
    // A mark gets its line on the frame it appears and none while it stays up. It must be hidden
    // for at least one observed frame before it can be written again.
    if (right && !rightMark_) Emit(world, "mark_shown", Fields{{"mark", "right"}});
    if (wrong && !wrongMark_) Emit(world, "mark_shown", Fields{{"mark", "wrong"}});
    rightMark_ = right;
    wrongMark_ = wrong;

    const engine::Text* percent = effects != nullptr ? effects->text_progress : nullptr;
    if (percent != nullptr && Shown(&percent->node())) {
        // Each new text gets a line, so a running count gives one per change. Since the remembered
        // text is empty at first, an empty label writes nothing.
        if (percent->text() != percentText_) {
            percentText_ = percent->text();
            Emit(world, "percent_text", Fields{{"text", percentText_}});
        }
    } else {
        percentText_.clear();  // the next display counts up again from its first text
    }
}

// The analytics service's record file, read as far as the service has written it: in headless runs
// its worker is drained every frame, so each line lands in the frame that sent it.
void EventTimeline::ReadAnalytics(const engine::World& world) {
    std::ifstream in(analyticsFile_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(analyticsRead_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offset counts all bytes read, including an unfinished last line. That tail waits in
    // analyticsPartial_ and is not read from the file again.
    analyticsRead_ += chunk.size();
    analyticsPartial_ += chunk;
    std::size_t start = 0;
    // After the loop, start is just past the last newline. From "A\nB\nC" it handles A and B, and
    // the erase leaves C for the next call. Without a newline start stays 0 and nothing is erased.
    for (std::size_t end = analyticsPartial_.find('\n'); end != std::string::npos;
         start = end + 1, end = analyticsPartial_.find('\n', start)) {
        // With exceptions turned off, a line that does not parse gives a discarded value. That is
        // not an object, so the next line skips it. The contains tests matter too: a const record
        // must not be indexed by a key it lacks.
        const Fields record = Fields::parse(analyticsPartial_.substr(start, end - start), nullptr, false);
        if (!record.is_object() || !record.contains("event") || !record["event"].is_string()) continue;
        Fields fields{{"name", record["event"]}};
        if (record.contains("params") && record["params"].is_object() && record["params"].contains("level")) {
            fields["level"] = record["params"]["level"];
        }
        Emit(world, "analytics", std::move(fields));
    }
    analyticsPartial_.erase(0, start);
}

bool EventTimeline::AfterStep(engine::World& world, std::string& error) {
    // The order here is the order of lines within a frame: scene, levels, store and bridge events,
    // HUD, effects, analytics. Changing it changes the bytes of the output.
    WatchScene(world);
    WatchLevels(world);
    FlushPending(world);
    WatchHud(world);
    WatchEffects(world);
    if (const quorvin::PlatformServices* services = quorvin::PlatformServices::Of(world)) {
        // Waits for the service's worker before reading, so which frame a record lands in does not
        // depend on thread timing.
        services->analytics().WaitIdle();
        ReadAnalytics(world);
    }
    // Comes last, so the opening totals queued by a new subscription are written at the next flush
    // and carry that frame's time.
    Subscribe();
    if (writeFailed_) {
        error = file_.string() + ": writing the event timeline failed";
        return false;
    }
    return true;
}

bool EventTimeline::Finish(engine::World& world, std::string& error) {
    // Writes what was queued after the last flush, including opening totals if the run ended right
    // after subscribing.
    FlushPending(world);
    // The stream buffers its output, so a full disk may show only at this flush, after every Emit
    // appeared to succeed.
    out_.flush();
    if (!out_ || writeFailed_) {
        error = file_.string() + ": writing the event timeline failed";
        return false;
    }
    return true;
}

}  // namespace app

/*
 * Polls the file times of the level in play and swaps the level, or reloads its option items, when
 * they change. BeforeStep takes a Snapshot at each poll, compares it with the last one and turns
 * differences into two pending flags. Reload acts on these flags only when AtRest allows it, so a
 * change seen during play stays pending and is tried again at the next poll. A change of level
 * name resets the baseline and drops what was pending.
 */
#include "app/tools/LevelWatcher.h"

#include <system_error>

#include "app/tools/ContentValidator.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "ui/UISimple.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Only a level at rest is replaced: before the start or with the options open, one level in play,
// no bar and no outcome running.
bool AtRest(const quorvin::GameManager& flow, const quorvin::UISimple& hud) {
    if (flow.levelParentTrans == nullptr || flow.levelParentTrans->childCount() != 1) return false;
    // A null holder counts as empty; a child under either one means another level is already
    // placed there, so the swap waits.
    for (const engine::Node* holder : {flow.levelTrans_loadNextLevel, flow.levelTrans_loadThisLevel}) {
        if (holder != nullptr && holder->childCount() != 0) return false;
    }
    if (hud.dragCheck != nullptr && hud.dragCheck->node().activeInHierarchy()) return false;
    const bool beforeStart = hud.startBtnTrans != nullptr && hud.startBtnTrans->activeInHierarchy();
    return beforeStart || !hud.IsSelectionTaken();
}

bool OptionsOnScreen(const quorvin::UISimple& hud) {
    return !hud.IsSelectionTaken() && hud.select_0 != nullptr && hud.select_0->childCount() > 0;
}

// The checks of `--validate` for this level alone ("Level_3"): its template and its option items.
void LogLevelChecks(const fs::path& assetRoot, const std::string& levelName) {
    // The prefix must stand at position 0: "Level_3" leaves "3" to parse, giving number 3, while a
    // name without the prefix or with an unparsable rest is skipped silently.
    const std::string prefix = "Level_";
    int number = 0;
    if (levelName.rfind(prefix, 0) != 0 || !quorvin::GameManager::ParseLevelNumber(levelName.substr(prefix.size()), number)) {
        return;
    }
    for (const ContentFault& fault : ValidateLevel(assetRoot, number).faults) engine::Log::Warning("--watch: " + fault.Line());
}

}  // namespace

// Maps each file path to its write time. The error_code overloads keep a missing file or folder
// from throwing here: a file whose time can't be read gets the minimum time, which later compares
// as a change.
LevelWatcher::Stamps LevelWatcher::Snapshot(const std::string& levelName) const {
    Stamps stamps;
    std::error_code ec;
    const fs::path level = assetRoot_ / "Prefab/Level" / (levelName + ".json");
    stamps[level.string()] = fs::last_write_time(level, ec);
    // The trailing underscore keeps other levels out: "Level_3" gives "select_3_", which matches
    // "select_3_0.json" but not "select_30_0.json".
    const std::string itemPrefix = "select_" + levelName.substr(levelName.find('_') + 1) + "_";
    for (const auto& entry : fs::directory_iterator(assetRoot_ / "Prefab/Select", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(itemPrefix, 0) == 0) stamps[entry.path().string()] = fs::last_write_time(entry.path(), ec);
    }
    return stamps;
}

bool LevelWatcher::Reload(bool levelChanged) {
    quorvin::GameManager* flow = quorvin::GameManager::Instance();
    quorvin::UISimple* hud = quorvin::UISimple::Instance();
    if (flow == nullptr || hud == nullptr || !AtRest(*flow, *hud)) return false;
    const engine::Node* old = flow->CurrentLevelRoot();
    if (old == nullptr) return false;
    // Copied because the messages and checks below still need the name after ReplaceLevel has put
    // another level in the node's place.
    const std::string name = old->name();
    engine::Resources::ClearCache();

    if (levelChanged) {
        std::string error;
        const auto content = engine::Resources::Load<engine::Template>("Prefab/Level/" + name, error);
        if (!content) {
            engine::Log::Error("--watch: " + name + " kept as it was: " + error);
            // A broken file counts as handled: true clears the pending flags, so the error is
            // logged once and not at every poll, until the file changes again.
            return true;
        }
        if (!flow->ReplaceLevel(*content, error)) {
            engine::Log::Error("--watch: " + name + " could not be made: " + error);
            return true;
        }
        // The camera stays where the author is looking; the level shows its start state.
        quorvin::LevelMake* level = flow->currentLevelMake;
        level->InitBeforeGameState(true);
        if (flow->sp_bg != nullptr) flow->sp_bg->SetColor(level->bgColor);
        if (OptionsOnScreen(*hud)) {
            level->ShadowTargetActiveControl(true);
            hud->SetCurrentLevelMake(level);
        }
    }
    // Runs for item-only changes too; with the options off screen nothing is loaded here, yet the
    // reload is still counted.
    if (OptionsOnScreen(*hud) && flow->currentLevelMake != nullptr) {
        hud->LoadSelectItems(flow->currentLevelMake->currentLevelMakeSelectGroup, flow->currentLevelMake->isSelectOrder);
    }
    ++reloads_;
    engine::Log::Info("--watch: " + name + " re-created from its files");
    LogLevelChecks(assetRoot_, name);
    return true;
}

bool LevelWatcher::BeforeStep(engine::World& /*world*/, double frameTime, std::string& /*error*/) {
    if (frameTime < nextPoll_) return true;
    nextPoll_ = frameTime + pollSeconds_;
    const quorvin::GameManager* flow = quorvin::GameManager::Instance();
    const engine::Node* root = flow != nullptr ? flow->CurrentLevelRoot() : nullptr;
    if (root == nullptr) return true;
    const Stamps now = Snapshot(root->name());
    if (root->name() != watchedLevel_) {
        // A new level in play: its files as they are now are the baseline.
        watchedLevel_ = root->name();
        stamps_ = now;
        pendingLevel_ = pendingItems_ = false;
        return true;
    }
    const std::string levelFile = (assetRoot_ / "Prefab/Level" / (watchedLevel_ + ".json")).string();
    for (const auto& [file, stamp] : now) {
        const auto before = stamps_.find(file);
        // A path missing from the old stamps is a new file and counts as changed, just like a
        // differing time.
        if (before != stamps_.end() && before->second == stamp) continue;
        (file == levelFile ? pendingLevel_ : pendingItems_) = true;
    }
    // The loop walks only the current files, so a deleted item shows up just in the count: three
    // stamps before and two now marks the items as pending.
    if (stamps_.size() != now.size()) pendingItems_ = true;
    // From here on only the pending flags remember the change, since the next poll compares with
    // these newer times.
    stamps_ = now;
    if ((pendingLevel_ || pendingItems_) && Reload(pendingLevel_)) pendingLevel_ = pendingItems_ = false;
    return true;
}

}  // namespace app

// The game flow's life: becoming the instance, the first level, level resolution from the
// catalogue, the first analytics event and the interstitial gate.
#include "flow/GameManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "animation/EffectController.h"
#include "bridge/GameBridge.h"
#include "bridge/SDK_Event.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "data/ResourcesManager.h"
#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelMake.h"
#include "ui/UISimple.h"

namespace quorvin {

// Lists only the editor values and references. Run-time state such as camera and currentLevelMake
// stays out, as Start and the level loading fill it in.
void GameManager::Fields(engine::FieldList& f) {
    f.Add("isDebug", isDebug);
    f.Add("debugLevelId", debugLevelId);
    f.Add("levelParentTrans", levelParentTrans);
    f.Add("mat_splsh", mat_splsh);
    f.Add("effectControl", effectControl);
    f.Add("levelTrans_loadThisLevel", levelTrans_loadThisLevel);
    f.Add("levelTrans_loadNextLevel", levelTrans_loadNextLevel);
    f.Add("sp_bg", sp_bg);
}

std::string GameManager::LevelTemplateName(int levelNumber) { return "Level_" + std::to_string(levelNumber); }

// Base 10 whatever the leading zeros, so "007" gives 7. `out` is written only on success; the
// caller's value survives a failure.
bool GameManager::ParseLevelNumber(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12a" fails because `end` stops at the 'a', and a number too big for long sets errno. The
    // int range check matters where long is wider than int: 3000000000 parses as a long but does
    // not fit.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

void GameManager::Awake() {
    instance = this;
    LevelOutcomeSink::SetCurrent(this);
}

void GameManager::OnDestroy() {
    LevelOutcomeSink::ClearCurrent(this);
    // Cleared only when it still points here, so destroying an old manager does not wipe out a
    // newer one that has taken over in Awake.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    const auto require = [this](const void* reference, const char* fieldName) {
        // Only warned: a scene may leave out what it never uses; a step that needs it reports an error.
        if (reference == nullptr) {
            engine::Log::Warning("GameManager on '" + node().name() + "': " + fieldName + " is not set");
        }
    };
    require(levelParentTrans, "levelParentTrans");
    require(effectControl, "effectControl");
    require(levelTrans_loadThisLevel, "levelTrans_loadThisLevel");
    require(levelTrans_loadNextLevel, "levelTrans_loadNextLevel");
    require(sp_bg, "sp_bg");
    // Found before InitLevel, which places the camera at the first level's opening stage and skips
    // that when it is null.
    camera = engine::Camera::Main(world());
    if (camera == nullptr) engine::Log::Error("GameManager: the scene has no main camera; the level stages cannot be shown");
    // Must come before InitLevel, which reads the level id back from GameData.
    if (isDebug) {
        if (GameData* data = GameData::Instance()) {
            data->SetLevelID(debugLevelId);
        } else {
            engine::Log::Error("GameManager: debug mode has no GameData to set the level id in");
        }
    }
    InitLevel();
    UISimple_Instance = UISimple::Instance();
    if (UISimple_Instance == nullptr) engine::Log::Error("GameManager: the scene has no UISimple; no option can be offered");
}

bool GameManager::HasLevel(const char* action) const {
    if (currentLevelMake != nullptr) return true;
    engine::Log::Error(std::string("GameManager: no level is in play to ") + action);
    return false;
}

// Puts the first level in play and schedules its start event. The level id is read once, before
// anything loads, and handed to the delayed event so that it reports the level begun here.
void GameManager::InitLevel() {
    GameData* data = GameData::Instance();
    if (data == nullptr) {
        engine::Log::Error("GameManager: there is no GameData, so no progress to load a level for");
        return;
    }
    const int levelTem = data->LevelID();
    // Debug mode plays the level already placed in the scene instead of creating one, so the
    // catalogue isn't read; the debug id is still what the start event reports.
    if (isDebug) {
        engine::Node* placed = levelParentTrans != nullptr ? levelParentTrans->child(0) : nullptr;
        currentLevelMake = placed != nullptr ? placed->GetComponent<LevelMake>() : nullptr;
        currentLevelRoot = currentLevelMake != nullptr ? placed : nullptr;
        if (currentLevelMake == nullptr) {
            engine::Log::Error("GameManager: debug mode needs a level with a LevelMake as the first child of levelParentTrans");
        }
    } else {
        LoadLevel(levelParentTrans);
    }
    if (currentLevelMake == nullptr) return;
    // The camera jumps to the opening stage here without a tween; later levels reach their stages
    // by tweens from SlideInLoadedLevel.
    if (isFirstLoadLevel) {
        SetCameraStateToBeforeStart(*currentLevelMake);
        isFirstLoadLevel = false;
        currentLevelMake->InitBeforeGameState(true);
    }
    if (sp_bg != nullptr) sp_bg->SetColor(currentLevelMake->bgColor);
    StartSequence(WaitFirstTriStartEvent(levelTem));
}

LevelMake* GameManager::CreateLevelFromCatalogue(engine::Node* parentTrans) const {
    GameData* data = GameData::Instance();
    if (data == nullptr) {
        engine::Log::Error("GameManager: there is no GameData, so no progress to load a level for");
        return nullptr;
    }
    const int position = GameData::PlayPositionFor(data->LevelID(), data->allNum());
    const LevelData* entry = DataManager::m_LevelDataManager->GetIDData(position);
    if (entry == nullptr) {
        engine::Log::Error("GameManager: Config/LevelIDData has no entry for play position " + std::to_string(position) +
                           " (level id " + std::to_string(data->LevelID()) + ")");
        return nullptr;
    }
    // The entry holds the level number as text: "7" becomes 7, then the template name "Level_7".
    int levelNumber = 0;
    if (!ParseLevelNumber(entry->LevelStr(), levelNumber)) {
        engine::Log::Error("GameManager: Config/LevelIDData entry " + std::to_string(position) + ": '" +
                           entry->LevelStr() + "' is not a decimal level number");
        return nullptr;
    }
    const std::string name = LevelTemplateName(levelNumber);
    const ResourcesManager::TemplatePtr level = ResourcesManager::Instance().GetLevelPrefab(name);
    if (!level) return nullptr;  // the locator has named the path
    std::string error;
    LevelMake* made =
        InstantiateLevel(*level, parentTrans, level->source() + ": the root of " + name + " has no LevelMake", error);
    if (made == nullptr) engine::Log::Error("GameManager: " + error);
    return made;
}

// Either returns a level whose root carries a LevelMake or returns null with `error` set. It
// leaves currentLevelMake and currentLevelRoot alone; LoadLevel and ReplaceLevel set them.
LevelMake* GameManager::InstantiateLevel(const engine::Template& content, engine::Node* parentTrans,
                                         const std::string& noLevelMakeError, std::string& error) const {
    engine::Result<engine::Node*> created = engine::Instantiate(content, world(), parentTrans);
    if (!created) {
        error = created.error();
        return nullptr;
    }
    engine::Node* root = created.value();
    auto* level = root->GetComponent<LevelMake>();
    if (level == nullptr) {
        error = noLevelMakeError;
        // Removed at once, so a rejected root is not left under the parent, where child(0) could
        // pick it up as the level.
        world().DestroyImmediate(*root);
    }
    return level;
}

// The old level is not destroyed here: after an outcome it stays under levelParentTrans until it
// has slid out. On failure both current pointers keep the old level.
bool GameManager::LoadLevel(engine::Node* parentTrans) {
    LevelMake* level = CreateLevelFromCatalogue(parentTrans);
    if (level == nullptr) return false;
    currentLevelRoot = &level->node();
    currentLevelMake = level;
    return true;
}

bool GameManager::ReplaceLevel(const engine::Template& content, std::string& error) {
    if (levelParentTrans == nullptr) {
        error = "levelParentTrans is not set";
        return false;
    }
    LevelMake* level = InstantiateLevel(content, levelParentTrans, "its root has no LevelMake", error);
    if (level == nullptr) return false;
    // Destroyed before currentLevelRoot is overwritten, since that pointer is the only handle used
    // here to the old level. Once it is gone, the new root can be the child(0) that MoveLastLevel
    // looks for.
    if (currentLevelRoot != nullptr) world().DestroyImmediate(*currentLevelRoot);
    currentLevelRoot = &level->node();
    currentLevelMake = level;
    return true;
}

void GameManager::SendMission(AnalyticsEvent event, int level) const {
    GameBridge* bridge = GameBridge::Instance();
    if (bridge == nullptr || bridge->sDK_Event == nullptr) {
        engine::Log::Error("GameManager: no analytics facade on the bridge; \"" + SDK_Event::EventName(event) +
                           "\" is not sent");
        return;
    }
    bridge->sDK_Event->Mission_Custom(event, level, -1);
}

// Runs one second after the first level is set up; the next levels send LevelStart from the
// success sequence, without this wait.
engine::Sequence GameManager::WaitFirstTriStartEvent(int levelTem) {
    co_await engine::Wait(1.0f);
    SendMission(AnalyticsEvent::LevelStart, levelTem);
    if (GameBridge* bridge = GameBridge::Instance()) {
        bridge->OnClickShowBanner();
    } else {
        engine::Log::Error("GameManager: no GameBridge to show the banner");
    }
}

// Called from SlideInLoadedLevel only when the player moves on, so a replayed level does not ask
// for an interstitial.
void GameManager::ChangeNextLevel() {
    GameBridge* bridge = GameBridge::Instance();
    if (bridge == nullptr) {
        engine::Log::Error("GameManager: no GameBridge to ask for an interstitial");
        return;
    }
    if (bridge->SureIsCanPlayInserAds() != GameBridge::kTrue) return;
    bridge->OnClickPlayInserAd();
    // The progress has already moved on: the level just completed is the one before it.
    const GameData* data = GameData::Instance();
    // With progress now at 8 the event carries 7; without GameData it carries 0.
    SendMission(AnalyticsEvent::InterstitialBegin, data != nullptr ? SaturatingAdd(data->LevelID(), -1) : 0);
}

}  // namespace quorvin

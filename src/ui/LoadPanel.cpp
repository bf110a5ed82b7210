/*
 * Advances a progress value by time, shows it on the bar and label, starts attribution at half way
 * and asks LoadSceneManager for the main scene at the end. isCanChangeScene is the gate for that
 * last step: collection mode and LaterAssetsWait clear it to keep the full bar on screen.
 */
#include "ui/LoadPanel.h"

#include <string>

#include "bridge/GameBridge.h"
#include "data/DebugTool.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/GlyphCollection.h"
#include "ui/LoadSceneManager.h"

namespace quorvin {

void LoadPanel::Fields(engine::FieldList& fields) {
    fields.Add("barImage", barImage);
    fields.Add("isNeedGetChineseWord", isNeedGetChineseWord);
    fields.Add("text_pro", text_pro);
}

std::string LoadPanel::ProgressLabel(float progress) {
    // The cast truncates, so 0.999 reads "99%" and "100%" appears only at the full value.
    return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

void LoadPanel::Awake() { instance = this; }

void LoadPanel::OnDestroy() {
    // A newer panel may have taken over `instance` in its Awake; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void LoadPanel::Start() {
    if (barImage != nullptr) {
        barImage->SetFillAmount(currentProgressValue);
    } else {
        engine::Log::Error("LoadPanel on '" + node().name() + "': barImage is not set; the bar shows nothing");
    }
    if (text_pro == nullptr) {
        engine::Log::Error("LoadPanel on '" + node().name() + "': text_pro is not set; no percentage is shown");
    }
    if (!isNeedGetChineseWord) return;
    // The bar still fills, then stays at 100% because Update never passes the gate.
    isCanChangeScene = false;
    LogGlyphs();
}

void LoadPanel::LogGlyphs() const {
    GameData* data = GameData::Instance();
    GlyphList glyphs;
    if (data == nullptr || data->LevelManager() == nullptr) {
        engine::Log::Error("LoadPanel: no GameData in the scene; only the fixed texts are collected");
        glyphs = DistinctCharacters(kGlyphBaseText);
    } else {
        glyphs = CollectGlyphs(*data->LevelManager(), data->allNum());
    }
    DebugTool::Log(glyphs.LengthLine());
    DebugTool::Log(glyphs.characters);
}

void LoadPanel::Update(float dt) {
    if (!isNeedUpdateProgress) return;
    // At the default 0.5 per second, half way comes after one second and the end after two.
    currentProgressValue += currentAddSpeed * dt;
    // A frame long enough to cross both half way and the end still starts the attribution.
    if (currentProgressValue >= 0.5f && isNotInitReYun) StartAttribution();
    if (currentProgressValue >= 1.0f) {
        currentProgressValue = 1.0f;
        if (isCanChangeScene) {
            // Cleared before the load so the scene is requested once. While the gate is shut it
            // stays true, and each update clamps to 1 and checks again.
            isNeedUpdateProgress = false;
            if (LoadSceneManager* loader = LoadSceneManager::Instance()) {
                loader->LoadSceneDirect(kMainSceneIndex);
            } else {
                engine::Log::Error("LoadPanel: no LoadSceneManager in the scene; the main scene cannot be loaded");
            }
        }
    }
    Show();
}

void LoadPanel::StartAttribution() {
    // Cleared before the bridge is looked up, so a missing bridge is logged once and not tried
    // again.
    isNotInitReYun = false;
    if (GameBridge* bridge = GameBridge::Instance()) {
        bridge->InitReYun();
    } else {
        engine::Log::Error("LoadPanel: no GameBridge in the scene; install attribution is not started");
    }
}

void LoadPanel::Show() const {
    if (barImage != nullptr) barImage->SetFillAmount(currentProgressValue);
    if (text_pro != nullptr) text_pro->SetText(ProgressLabel(currentProgressValue));
}

}  // namespace quorvin

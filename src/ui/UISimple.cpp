// The HUD's life, its texts and the store's and bridge's events, and the buttons.
#include "ui/UISimple.h"

#include <algorithm>
#include <limits>
#include <string>

#include "bridge/GameBridge.h"
#include "bridge/SDK_Event.h"
#include "data/AudioManager.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/LevelDataManager.h"
#include "data/RecordText.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "level/DragCheck.h"

namespace quorvin {

// The string is the key under which a value is given in the scene data, so renaming one here
// breaks the scenes that use it. The odd spellings are part of the keys.
void UISimple::Fields(engine::FieldList& fields) {
    fields.Add("level_text", level_text);
    fields.Add("level_num_text", level_num_text);
    fields.Add("tittle_text", tittle_text);
    fields.Add("setBtnTrans", setBtnTrans);
    fields.Add("coinBgTrans", coinBgTrans);
    fields.Add("startBtnTrans", startBtnTrans);
    fields.Add("select_0", select_0);
    fields.Add("select_1", select_1);
    fields.Add("dragCheck", dragCheck);
    fields.Add("aniCurve_select", aniCurve_select);
    fields.Add("trans_tipIconBg", trans_tipIconBg);
    fields.Add("coinImage_BeCloned", coinImage_BeCloned);
    fields.Add("getDiaNum", getDiaNum);
    fields.Add("aniCurve", aniCurve);
    fields.Add("randomSeed", randomSeed);
}

void UISimple::Report(const std::string& problem) const {
    engine::Log::Error("UISimple on '" + node().name() + "': " + problem);
}

// The instance and the random generator are set here, ahead of Start, which looks up child nodes
// and other components' instances.
void UISimple::Awake() {
    instance = this;
    // One finger at a time: a second touch must not tap the other option mid-choice.
    world().settings().multiTouchEnabled = false;
    random.seed(static_cast<std::mt19937::result_type>(randomSeed));
}

// Looks up the parts, subscribes, then fills the texts and hides what a selection phase will open.
// A missing part is reported and left null, and the HUD goes on without it, so later code has to
// test these pointers.
void UISimple::Start() {
    if (coinBgTrans != nullptr) {
        coinIconTrans = coinBgTrans->child(0);
        engine::Node* counter = coinBgTrans->child(1);
        coinNumText = counter != nullptr ? counter->GetComponent<engine::Text>() : nullptr;
    }
    if (coinIconTrans == nullptr || coinNumText == nullptr) {
        Report("coinBgTrans needs the diamond icon as child 0 and a Text on child 1");
    }
    gamebridge_instance = GameBridge::Instance();
    if (gamebridge_instance == nullptr) Report("no GameBridge in the game; the tip button never finds a video");

    if (GameData* data = GameData::Instance()) {
        dataSubscription =
            data->GameDataChangeEvent.Subscribe([this](GameDataType type) { HandleGameDataChangeEvent(type); });
    } else {
        Report("no GameData in the game; the level and diamond texts stay as they are");
    }
    if (gamebridge_instance != nullptr) {
        bridgeSubscription = gamebridge_instance->CallBackEvent.Subscribe(
            [this](CallBackType type, const std::string& info) { HandleCallBackEvent(type, info); });
    }
    // Called by hand because changes made before the subscription above were not heard; this gives
    // the texts their first values.
    HandleGameDataChangeEvent(GameDataType::Level);
    HandleGameDataChangeEvent(GameDataType::Diamond);

    // The slots start at scale 0, and ShowTittleAndSelectItem grows them to 1 when the choice
    // opens.
    for (engine::Node* slot : {select_0, select_1}) {
        if (slot != nullptr) slot->SetLocalScale(engine::Vec3(0.0f));
    }
    if (select_0 == nullptr || select_1 == nullptr) Report("select_0 and select_1 (the option slots) must be set");

    // The tip button is found from its icon background: the parent is the button itself, and the
    // children are picked by position, so their order in the scene matters.
    if (trans_tipIconBg != nullptr) {
        tipTrans = trans_tipIconBg->parent();
        loadingTrans = trans_tipIconBg->child(0);
        vedioTrans = trans_tipIconBg->child(1);
    }
    if (tipTrans == nullptr || loadingTrans == nullptr || vedioTrans == nullptr) {
        Report("trans_tipIconBg needs the tip button as parent, the loading indicator as child 0 and the video "
               "icon as child 1");
    }
    if (tipTrans != nullptr) tipTrans->SetLocalScale(engine::Vec3(0.0f));
    if (dragCheck == nullptr) Report("dragCheck (the drag bar) is not set; a choice cannot be set");
}

void UISimple::OnDestroy() {
    // Both handlers capture this HUD, so they must go before it does. Dropping them first also
    // keeps any event raised by the payout below from coming back here.
    dataSubscription.Unsubscribe();
    bridgeSubscription.Unsubscribe();
    // Diamonds already awarded must not vanish with the HUD (a scene change mid-flight).
    if (diamondsInFlight != 0) {
        // The count is 64 bits wide and the store is given 32, so a sum beyond that range is cut
        // to the nearest limit: 3000000000 would be paid as 2147483647. A plain cast could turn it
        // negative.
        const auto owed = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            diamondsInFlight, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        if (GameData* data = GameData::Instance()) data->CollectDiamonds(owed);
        diamondsInFlight = 0;
    }
    // A newer HUD may have put itself here in its Awake; clearing without the test would lose it.
    if (instance == this) instance = nullptr;
}

void UISimple::SetLevelTextsActive(bool active) const {
    for (engine::Text* text : {tittle_text, level_num_text, level_text}) {
        if (text != nullptr) text->node().SetActive(active);
    }
}

// Diamond rewrites the counter; Level works out the number, title and item set of the level to
// play. Other types are ignored, and without a store nothing changes.
void UISimple::HandleGameDataChangeEvent(GameDataType type) {
    GameData* data = GameData::Instance();
    if (data == nullptr) return;
    if (type == GameDataType::Diamond) {
        if (coinNumText != nullptr) coinNumText->SetText(std::to_string(data->CoinAllNum()));
        return;
    }
    if (type != GameDataType::Level) return;

    // The texts stay hidden while their content changes; WaitShow or ShowTittleAndSelectItem
    // brings them back.
    SetLevelTextsActive(false);
    currentLevel = data->LevelID();
    // The number shown grows without bound; the title and the items follow the wrapped position.
    const int position = data->PlayPosition();
    LevelDataManager* catalogue = data->LevelManager();
    const LevelData* entry = catalogue != nullptr ? catalogue->GetData(2, position) : nullptr;
    // With no entry, currTittleLevelID keeps its value, so the title and option items of the
    // previous level remain in use.
    if (entry == nullptr) {
        Report("play position " + std::to_string(position) +
               " has no entry in Config/LevelIDData; the title and option items stay those of level " +
               std::to_string(currTittleLevelID));
    } else {
        // Parsed into a local so that a bad record leaves currTittleLevelID alone. If position 12
        // names level "7", the number becomes 7, the title is that of level 7 and the first option
        // item is "select_7_0".
        std::int32_t levelNumber = 0;
        if (record::ParseInt(entry->LevelStr(), levelNumber)) {
            currTittleLevelID = levelNumber;
        } else {
            Report("Config/LevelIDData: position " + std::to_string(position) + " names level '" + entry->LevelStr() +
                   "', which is not a decimal number");
        }
    }
    if (level_num_text != nullptr) level_num_text->SetText(std::to_string(currentLevel));
    if (tittle_text != nullptr) {
        const LevelData* title = data->GetLevelTittleData(currTittleLevelID);
        if (title == nullptr) {
            Report("level " + std::to_string(currTittleLevelID) + " has no title in Config/LevelData");
        }
        // A missing title empties the text; otherwise the previous level's title would stand
        // beside the new number.
        tittle_text->SetText(title != nullptr ? title->LevelStr() : std::string());
    }
}

void UISimple::HandleCallBackEvent(CallBackType backType, const std::string& /*info*/) {
    // Other callbacks are not for the hint and must not grant it.
    if (backType != CallBackType::VedioSkip) return;
    TriTipFunc();
    SendAnalytics(AnalyticsEvent::RvComplete);
}

void UISimple::OnButtonClick(int index, engine::Button& /*button*/) { OnClickBtn(index); }

void UISimple::OnClickBtn(int btnindex) {
    // Played before the index is looked at, so a tap that SelectSlot then ignores still clicks.
    PlaySound(SoundEffects::Click);
    switch (btnindex) {
        case 2:
            // Only the first level after launch has a start button; later levels open on their own.
            if (startBtnTrans != nullptr) startBtnTrans->SetActive(false);
            if (GameManager* flow = Flow("start the game")) flow->EnterGameFromBeforeGame();
            break;
        case 3: SelectSlot(0); break;
        case 4: SelectSlot(1); break;
        case 5: {
            // Availability is checked again at the moment of the tap, and isCanPlayVedio is read
            // after that. When it is false the tap ends here, with no event sent and no video
            // asked for.
            JudgeIsCanPlayVedio();
            if (!isCanPlayVedio) break;
            GameBridge* bridge = Bridge();
            if (bridge == nullptr) break;
            // The earned video comes back as VedioSkip, which grants the hint.
            bridge->SetVedioBackType(CallBackType::VedioSkip);
            // Sent before the video: a simulated one completes inside OnClickPlayVedio, and its
            // "RV_complete" must not come ahead of this "RV_start".
            SendAnalytics(AnalyticsEvent::RvStart);
            bridge->OnClickPlayVedio();
            break;
        }
        default: break;
    }
}

// Refreshes the cached pointer on every call and may return null, which callers have to test.
GameBridge* UISimple::Bridge() {
    // The bridge may have been replaced (a test scene); the live instance is the one to ask.
    gamebridge_instance = GameBridge::Instance();
    return gamebridge_instance;
}

// The action completes the error message, as in "cannot start the game". The result may be null,
// so callers test it before use.
GameManager* UISimple::Flow(const char* action) const {
    GameManager* flow = GameManager::Instance();
    if (flow == nullptr) Report(std::string("no GameManager in the scene; cannot ") + action);
    return flow;
}

// Without a bridge or its event facade the event is reported and dropped; it is not kept for
// later.
void UISimple::SendAnalytics(AnalyticsEvent event) {
    GameBridge* bridge = Bridge();
    if (bridge == nullptr || bridge->sDK_Event == nullptr) {
        Report("no analytics facade on the GameBridge; event " + SDK_Event::EventName(event) + " is not sent");
        return;
    }
    // Sends the level number the player sees, not the wrapped position or the title's level.
    bridge->sDK_Event->Mission_Custom(event, currentLevel, 0);
}

// A missing AudioManager is reported once per HUD; without the flag, each tap would log the same
// error.
void UISimple::PlaySound(SoundEffects effect) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect_Coomon(effect);
    } else if (!warnedNoAudio) {
        warnedNoAudio = true;
        Report("no AudioManager in the game; the HUD plays no sounds");
    }
}

// A timed sequence, so calling it is not enough: it has to be handed to StartSequence. It shows
// the level texts that a Level change hid, a tenth of a second later.
engine::Sequence UISimple::WaitShow() {
    co_await engine::Wait(0.1f);
    SetLevelTextsActive(true);
}

}  // namespace quorvin

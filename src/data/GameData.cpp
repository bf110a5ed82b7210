#include "data/GameData.h"

#include <algorithm>
#include <utility>

#include "bridge/GameBridge.h"
#include "bridge/SDK_Event.h"
#include "data/DataManager.h"
#include "data/LocalDate.h"
#include "data/Saturating.h"
#include "data/StringManager.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace quorvin {

void GameData::Fields(engine::FieldList& fields) {
    fields.Add("isDebugVersion", isDebugVersion);
    fields.Add("isTest", isTest);
    fields.Add("Inser_cd_time", Inser_cd_time);
    fields.Add("RV_cd_time", RV_cd_time);
}

void GameData::Awake() {
    // A second store replaces the first as the instance; one per game is expected.
    instance = this;
    if (!isTest) engine::SceneManager::DontDestroyOnLoad(node());
    Initialise();
    levelDataManager = DataManager::m_LevelDataManager;
    // Reads both documents now, before any other system asks.
    static_cast<void>(levelDataManager->GetIDData(1));
    static_cast<void>(levelDataManager->GetLevelData(1));
    world().settings().targetFrameRate = 60;
}

void GameData::Start() {
    allnum = static_cast<std::int32_t>(levelDataManager->m_LevelIDDic.size());
    // Without a bridge (tools, tests of the store alone) there is no analytics to tell.
    if (GameBridge* bridge = GameBridge::Instance(); bridge != nullptr && bridge->sDK_Event != nullptr) {
        bridge->sDK_Event->SetAllLevelNum(allnum);
    }
}

void GameData::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameData::Initialise() {
    isCanPlayInserAds = true;
    isCanPlayRVAds = true;
    LoadGameMainData();
    LoadMusicData();
    AnalysisIsCanPlayADS();
}

void GameData::Raise(GameDataType type) {
    if (GameDataChangeEvent.HasHandlers()) GameDataChangeEvent.Raise(type);
}

void GameData::TriggerGameDataChangeEvent(GameDataType type) { Raise(type); }

LevelData* GameData::GetLevelTittleData(int id) const {
    return levelDataManager ? levelDataManager->GetLevelData(id) : nullptr;
}

int GameData::PlayPositionFor(int levelId, int levelCount) {
    if (levelCount < 1) return 1;  // an empty catalogue has no position to wrap into
    const int progress = levelId < 1 ? 1 : levelId;
    return (progress - 1) % levelCount + 1;
}

// The order inside each setter is what subscribers rely on: a level handler runs before the
// progress is written, a diamond handler after.
void GameData::SetLevelID(std::int32_t value) {
    levelId = value;
    // The level shown is now the saved one, whether it is the reserved advance or another.
    reservedLevel = 0;
    Raise(GameDataType::Level);
    SaveGameMainData();
}

void GameData::SetCoinAllNum(std::int32_t value) {
    coinAllNum = value;
    SaveGameMainData();
    Raise(GameDataType::Diamond);
}

void GameData::ReserveWin(std::int32_t diamonds) {
    reservedLevel = SaturatingAdd(levelId, 1);
    reservedDiamonds = SaturatingAdd(reservedDiamonds, diamonds > 0 ? diamonds : 0);
    SaveGameMainData();
}

void GameData::CollectDiamonds(std::int32_t diamonds) {
    const std::int32_t fromReserve = std::clamp(diamonds, 0, reservedDiamonds);
    reservedDiamonds -= fromReserve;
    SetCoinAllNum(SaturatingAdd(coinAllNum, diamonds));
}

void GameData::SetSavePeopleAllNum(std::int32_t value) {
    savePeopleAllNum = value;
    SaveGameMainData();
}

void GameData::SetBonusLevelId(std::int32_t value) {
    bonusLevelId = value;
    SaveGameMainData();
}

void GameData::SetIsNextLevelBonus(std::int32_t value) {
    isNextLevelBonus = value;
    SaveGameMainData();
}

void GameData::SetIsCanPlayBgm(bool value) {
    isCanPlayBgm = value;
    SaveMusicData();
    Raise(GameDataType::Music);
}

void GameData::SetIsCanPlaySounEffect(bool value) {
    isCanPlaySounEffect = value;
    SaveMusicData();
    Raise(GameDataType::Sound);
}

void GameData::SetIsCanShake(bool value) {
    isCanShake = value;
    SaveMusicData();
    Raise(GameDataType::Shake);
}

void GameData::SetCurrentClothId(std::int32_t value) {
    currentClothId = value;
    SaveSelectSkinData();
}

void GameData::SetCurrentTailId(std::int32_t value) {
    currentTailId = value;
    SaveSelectSkinData();
}

void GameData::SetCloth_lock_list(std::vector<std::int32_t> value) {
    cloth_lock_list = std::move(value);
    SaveClothLockListData();
}

void GameData::SetTail_lock_list(std::vector<std::int32_t> value) {
    tail_lock_list = std::move(value);
    SaveTailLockListData();
}

void GameData::SetCurrentSavePeopleNum(std::int32_t value) {
    currentSavePeopleNum = value;
    engine::PlayerPrefs::Get().SetInt(StringManager::CurrentSaveNum, currentSavePeopleNum);
}

// Both flags record only that the player has been through it: 1 is stored whatever was set.
void GameData::SetIsCanPlayADS(std::int32_t value) {
    isCanPlayADS = value;
    SaveIsCanPlayADS(1);
}

void GameData::SetIsFirstPlayGame(std::int32_t value) {
    isFirstPlayGame = value;
    SaveFirstGame(1);
}

// Clearing a ready flag starts its wait; clearing it again while it cools neither starts another
// nor prolongs the running one.
void GameData::SetIsCanPlayInserAds(bool value) {
    if (isCanPlayInserAds && !value) StartSequence(InserAdsCoolDown());
    isCanPlayInserAds = value;
}

void GameData::SetIsCanPlayRVAds(bool value) {
    if (isCanPlayRVAds && !value) StartSequence(RVAdsCoolDown());
    isCanPlayRVAds = value;
}

engine::Sequence GameData::InserAdsCoolDown() {
    co_await engine::Wait(Inser_cd_time);
    isCanPlayInserAds = true;
}

engine::Sequence GameData::RVAdsCoolDown() {
    co_await engine::Wait(RV_cd_time);
    isCanPlayRVAds = true;
}

int GameData::GetTody() const { return dayClock ? dayClock() : LocalDayOfMonth(); }

void GameData::SetDayClock(DayClock clock) { dayClock = std::move(clock); }

}  // namespace quorvin

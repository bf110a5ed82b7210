#pragma once
// The player's persistent state: progress, diamonds, sound switches, skins, login days and shop
// dates, kept in memory and written to the preferences store on every change. Changes are
// announced through GameDataChangeEvent. Also holds the level catalogue for the rest of the game
// and the two advertisement cool-down flags. One per game, reached through GameData::Instance().
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/DataEvent.h"
#include "data/GameDataType.h"
#include "data/LevelData.h"
#include "data/LevelDataManager.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace quorvin {

class GameData : public engine::Component {
public:
    using GameDataChangeHandle = Event<GameDataType>::Handler;
    using GiftTimeHandle = Event<std::int32_t>::Handler;
    // The day of the month, 1 to 31, that counts as today.
    using DayClock = std::function<int()>;

    static constexpr const char* kTypeName = "GameData";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // The store created last, or null when none is alive.
    [[nodiscard]] static GameData* Instance() { return instance; }

    // Editor values.
    bool isDebugVersion = false;
    bool isTest = false;  // when set, the store does not survive scene changes
    float Inser_cd_time = 15.0f;
    float RV_cd_time = 0.0f;  // set it in the scene; at 0 the flag comes back after one frame

    Event<GameDataType> GameDataChangeEvent;
    Event<std::int32_t> GiftTimeEvent;  // for subscribers; nothing in the game raises it

    // Properties. Setters of persisted values write their record before they return.
    [[nodiscard]] bool IsNeedPopTestBtn() const { return isNeedPopTestBtn; }
    void SetIsNeedPopTestBtn(bool value) { isNeedPopTestBtn = value; }
    // 16 until the store first becomes active, then the size of the catalogue's level-id table.
    [[nodiscard]] std::int32_t allNum() const { return allnum; }

    [[nodiscard]] std::int32_t IsCanPlayADS() const { return isCanPlayADS; }
    void SetIsCanPlayADS(std::int32_t value);
    [[nodiscard]] bool IsCanPlayInserAds() const { return isCanPlayInserAds; }
    void SetIsCanPlayInserAds(bool value);
    [[nodiscard]] bool IsCanPlayRVAds() const { return isCanPlayRVAds; }
    void SetIsCanPlayRVAds(bool value);
    [[nodiscard]] std::int32_t IsFirstPlayGame() const { return isFirstPlayGame; }
    void SetIsFirstPlayGame(std::int32_t value);

    [[nodiscard]] LevelDataManager* LevelManager() const { return levelDataManager.get(); }

    [[nodiscard]] std::int32_t CurrentSkin_ToUnlock() const { return currentSkin_toUnlock; }
    void SetCurrentSkin_ToUnlock(std::int32_t value) { currentSkin_toUnlock = value; }
    [[nodiscard]] std::int32_t CurrentClothId() const { return currentClothId; }
    void SetCurrentClothId(std::int32_t value);
    [[nodiscard]] std::int32_t CurrentTailId() const { return currentTailId; }
    void SetCurrentTailId(std::int32_t value);
    [[nodiscard]] const std::vector<std::int32_t>& Cloth_lock_list() const { return cloth_lock_list; }
    void SetCloth_lock_list(std::vector<std::int32_t> value);
    [[nodiscard]] const std::vector<std::int32_t>& Tail_lock_list() const { return tail_lock_list; }
    void SetTail_lock_list(std::vector<std::int32_t> value);

    [[nodiscard]] std::int32_t CoinAllNum() const { return coinAllNum; }
    void SetCoinAllNum(std::int32_t value);
    [[nodiscard]] std::int32_t LevelID() const { return levelId; }
    void SetLevelID(std::int32_t value);
    // A win's reward and level advance reach the store together, in one write, before either is
    // shown: a kill at any moment of the win then leaves the progress before the win or after it
    // with its whole reward. ReserveWin records the next level and `diamonds` as the saved
    // progress; the counter and LevelID still move as the win plays (CollectDiamonds for each
    // arriving share, then SetLevelID), and their writes keep the reserved totals.
    void ReserveWin(std::int32_t diamonds);
    // Adds `diamonds` to CoinAllNum as the setter does, taking them from the reserved reward first.
    void CollectDiamonds(std::int32_t diamonds);
    [[nodiscard]] std::int32_t SavePeopleAllNum() const { return savePeopleAllNum; }
    void SetSavePeopleAllNum(std::int32_t value);
    [[nodiscard]] std::int32_t BonusLevelId() const { return bonusLevelId; }
    void SetBonusLevelId(std::int32_t value);
    [[nodiscard]] std::int32_t IsNextLevelBonus() const { return isNextLevelBonus; }
    void SetIsNextLevelBonus(std::int32_t value);
    [[nodiscard]] std::int32_t CurrentSavePeopleNum() const { return currentSavePeopleNum; }
    void SetCurrentSavePeopleNum(std::int32_t value);

    [[nodiscard]] bool IsCanPlayBgm() const { return isCanPlayBgm; }
    void SetIsCanPlayBgm(bool value);
    [[nodiscard]] bool IsCanPlaySounEffect() const { return isCanPlaySounEffect; }
    void SetIsCanPlaySounEffect(bool value);
    [[nodiscard]] bool IsCanShake() const { return isCanShake; }
    void SetIsCanShake(bool value);

    [[nodiscard]] std::int32_t LogDayNum() const { return logDayNum; }
    void SetLogDayNum(std::int32_t value) { logDayNum = value; }
    [[nodiscard]] std::int32_t LastDayLogin() const { return lastDayLogin; }
    void SetLastDayLogin(std::int32_t value) { lastDayLogin = value; }
    [[nodiscard]] std::int32_t StartLevelId() const { return startLevelId; }
    void SetStartLevelId(std::int32_t value) { startLevelId = value; }

    // The catalogue's title entry for level number `id`, or null.
    [[nodiscard]] LevelData* GetLevelTittleData(int id) const;
    void TriggerGameDataChangeEvent(GameDataType type);

    // The play position for the current progress, 1 to allNum. A level id below 1 (left by a
    // rejected save) plays position 1 until the progress is next saved.
    [[nodiscard]] int PlayPosition() const { return PlayPositionFor(levelId, allnum); }
    [[nodiscard]] static int PlayPositionFor(int levelId, int levelCount);

    // Records, written from the current fields.
    void SaveGameMainData();
    void SaveMusicData();
    void SaveSelectSkinData();
    void SaveClothLockListData();
    void SaveTailLockListData();
    void SaveLogInfo();
    void SaveFirstGame(int num);
    void SaveIsCanPlayADS(int num);

    void AnalysisIsCanPlayADS();
    void AnalysisFirstPlayGameData();
    // The lock list for `num` items (at least 1), read from its record on first use.
    const std::vector<std::int32_t>& AnalysisClothLockData(int num);
    const std::vector<std::int32_t>& AnalysisRopeLockData(int num);
    // Counts a new day of play, up to 8 days.
    void AnalysisLogInfo();
    [[nodiscard]] int AnalysisDateForShop(int skinId) const;
    void SaveShopIdDate(int id);

    // Today's day of the month, from the day clock.
    [[nodiscard]] int GetTody() const;
    // Tests pick the day; an empty clock restores the device's local date.
    void SetDayClock(DayClock clock);

    // Deletes every entry of the preferences store; the fields keep their values.
    void RemoveStoreData();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialise();
    void LoadGameMainData();
    // The main record's values on a first run, also what a rejected record falls back to.
    void ApplyFirstRunMainData();
    void LoadMusicData();
    const std::vector<std::int32_t>& LoadLockList(std::vector<std::int32_t>& list, std::string_view key, int num);
    void SaveLockList(const std::vector<std::int32_t>& list, std::string_view key);
    void Raise(GameDataType type);
    engine::Sequence InserAdsCoolDown();
    engine::Sequence RVAdsCoolDown();

    static inline GameData* instance = nullptr;

    bool isNeedPopTestBtn = false;
    std::int32_t allnum = 16;
    std::int32_t isCanPlayADS = 0;
    bool isCanPlayInserAds = true;
    bool isCanPlayRVAds = true;
    std::int32_t isFirstPlayGame = 0;
    std::shared_ptr<LevelDataManager> levelDataManager;
    std::int32_t currentSkin_toUnlock = -1;
    std::int32_t currentClothId = 0;
    std::int32_t currentTailId = 0;
    std::vector<std::int32_t> cloth_lock_list;
    std::vector<std::int32_t> tail_lock_list;
    std::int32_t coinAllNum = 0;
    std::int32_t levelId = 0;
    // The reserved part of a win not yet shown; reservedLevel is 0 when no advance is reserved.
    std::int32_t reservedLevel = 0;
    std::int32_t reservedDiamonds = 0;
    std::int32_t savePeopleAllNum = 0;
    std::int32_t bonusLevelId = 0;
    std::int32_t isNextLevelBonus = 0;
    std::int32_t currentSavePeopleNum = 0;
    bool isCanPlayBgm = false;
    bool isCanPlaySounEffect = false;
    bool isCanShake = false;
    std::int32_t logDayNum = 0;
    std::int32_t lastDayLogin = -1;
    std::int32_t startLevelId = -1;
    DayClock dayClock;
};

}  // namespace quorvin

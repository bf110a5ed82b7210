// The saved records of the game data store: reading them at start and on first use, and writing
// them back. Their text forms are what players' saves hold; they never change.
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/RecordText.h"
#include "data/Saturating.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace quorvin {
namespace {

constexpr std::string_view kBadRecord = "数据有误";

constexpr std::int32_t kFirstLevel = 1;
constexpr std::int32_t kFirstDiamonds = 50;
constexpr std::int32_t kFirstDiamondsDebug = 10000;
constexpr std::int32_t kFirstBonusLevel = 29;
// The login count stops once it has passed seven days.
constexpr std::int32_t kLastCountedDay = 7;

[[nodiscard]] engine::Prefs& Store() { return engine::PlayerPrefs::Get(); }

// A record's fields, or one field when the entry is missing or holds no "/".
[[nodiscard]] std::vector<std::string_view> ReadFields(std::string_view key, std::string& storage) {
    storage = Store().GetString(key);
    return record::SplitFields(storage);
}

// All fields as integers, or false when any is not one.
[[nodiscard]] bool ParseInts(const std::vector<std::string_view>& fields, std::vector<std::int32_t>& out) {
    out.assign(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!record::ParseInt(fields[i], out[i])) return false;
    }
    return true;
}

void ReportBadRecord() { engine::Log::Error(kBadRecord); }

// The first save would overwrite a rejected record, so its text is copied to "<key>.rejected"
// first, once: a later rejection never replaces the oldest copy of the player's data.
void KeepRejectedRecord(std::string_view key, const std::string& text) {
    const std::string backup = std::string(key) + std::string(StringManager::RejectedSuffix);
    if (Store().HasKey(backup)) {
        engine::Log::Warning(std::string(key) + ": rejected record \"" + text + "\"; an earlier one is kept under \"" +
                             backup + "\"");
        return;
    }
    if (Store().SetString(backup, text)) {
        engine::Log::Warning(std::string(key) + ": rejected record \"" + text + "\" kept under \"" + backup +
                             "\"; playing on from the first-run values");
    }
}

[[nodiscard]] std::string DateKey(int id) { return std::string(StringManager::dateStr) + std::to_string(id); }

}  // namespace

void GameData::ApplyFirstRunMainData() {
    levelId = kFirstLevel;
    coinAllNum = isDebugVersion ? kFirstDiamondsDebug : kFirstDiamonds;
    savePeopleAllNum = 0;
    bonusLevelId = kFirstBonusLevel;
    isNextLevelBonus = 0;
}

void GameData::LoadGameMainData() {
    std::string text;
    const std::vector<std::string_view> fields = ReadFields(StringManager::GameMainData, text);
    if (fields.size() == 1) {
        ApplyFirstRunMainData();
        SaveGameMainData();
        return;
    }
    std::vector<std::int32_t> values;
    if (fields.size() != 5 || !ParseInts(fields, values)) {
        ReportBadRecord();
        KeepRejectedRecord(StringManager::GameMainData, text);
        // Level 0 has no place in the catalogue: play on as a first run, the old text kept aside.
        ApplyFirstRunMainData();
        return;
    }
    levelId = values[0];
    coinAllNum = values[1];
    savePeopleAllNum = values[2];
    bonusLevelId = values[3];
    isNextLevelBonus = values[4];
}

void GameData::LoadMusicData() {
    std::string text;
    const std::vector<std::string_view> fields = ReadFields(StringManager::Music, text);
    if (fields.size() == 1) {
        isCanPlayBgm = true;
        isCanPlaySounEffect = true;
        isCanShake = true;
        SaveMusicData();
        return;
    }
    bool values[3] = {false, false, false};
    bool readable = fields.size() == 3;
    for (std::size_t i = 0; readable && i < 3; ++i) readable = record::ParseBool(fields[i], values[i]);
    if (!readable) {
        ReportBadRecord();
        return;
    }
    isCanPlayBgm = values[0];
    isCanPlaySounEffect = values[1];
    isCanShake = values[2];
}

void GameData::AnalysisIsCanPlayADS() { isCanPlayADS = Store().GetInt(StringManager::IsCanPlayADS); }

void GameData::AnalysisFirstPlayGameData() { isFirstPlayGame = Store().GetInt(StringManager::FirstPlayGame); }

void GameData::SaveGameMainData() {
    // A reserved win is saved as already shown, so no write during its play can undo half of it.
    const std::int32_t savedLevel = reservedLevel != 0 ? reservedLevel : levelId;
    const std::int32_t savedDiamonds = SaturatingAdd(coinAllNum, reservedDiamonds);
    Store().SetString(StringManager::GameMainData,
                      record::JoinInts({savedLevel, savedDiamonds, savePeopleAllNum, bonusLevelId, isNextLevelBonus}));
}

void GameData::SaveMusicData() {
    Store().SetString(StringManager::Music, record::JoinBools({isCanPlayBgm, isCanPlaySounEffect, isCanShake}));
}

void GameData::SaveSelectSkinData() {
    Store().SetString(StringManager::SkinSelectedID, record::JoinInts({currentClothId, currentTailId}));
}

void GameData::SaveClothLockListData() { SaveLockList(cloth_lock_list, StringManager::ClothLockedInfoID); }

void GameData::SaveTailLockListData() { SaveLockList(tail_lock_list, StringManager::TailLockedInfoID); }

void GameData::SaveLogInfo() {
    Store().SetString(StringManager::LogInfo, record::JoinInts({logDayNum, lastDayLogin}));
}

void GameData::SaveFirstGame(int num) { Store().SetInt(StringManager::FirstPlayGame, num); }

void GameData::SaveIsCanPlayADS(int num) { Store().SetInt(StringManager::IsCanPlayADS, num); }

void GameData::SaveLockList(const std::vector<std::int32_t>& list, std::string_view key) {
    // An empty text would read back as a missing list and reset the player's unlocks.
    if (list.empty()) {
        engine::Log::Error(std::string(key) + ": an empty lock list is not saved");
        return;
    }
    Store().SetString(key, record::JoinInts(list));
}

const std::vector<std::int32_t>& GameData::AnalysisClothLockData(int num) {
    return LoadLockList(cloth_lock_list, StringManager::ClothLockedInfoID, num);
}

const std::vector<std::int32_t>& GameData::AnalysisRopeLockData(int num) {
    return LoadLockList(tail_lock_list, StringManager::TailLockedInfoID, num);
}

const std::vector<std::int32_t>& GameData::LoadLockList(std::vector<std::int32_t>& list, std::string_view key,
                                                        int num) {
    if (!list.empty()) return list;
    if (num < 1) {
        engine::Log::Error(std::string(key) + ": a lock list needs at least one item, asked for " +
                           std::to_string(num));
        return list;
    }
    std::string text;
    const std::vector<std::string_view> fields = ReadFields(key, text);
    if (fields.size() == 1) {
        list.assign(static_cast<std::size_t>(num), 0);
        list[0] = 1;
        SaveLockList(list, key);
        return list;
    }
    std::vector<std::int32_t> values;
    if (!ParseInts(fields, values)) {
        ReportBadRecord();
        return list;
    }
    // Items added since the list was saved start locked; items beyond `num` are dropped.
    values.resize(static_cast<std::size_t>(num), 0);
    list = std::move(values);
    return list;
}

void GameData::AnalysisLogInfo() {
    const int today = GetTody();
    std::string text;
    const std::vector<std::string_view> fields = ReadFields(StringManager::LogInfo, text);
    if (fields.size() == 1) {
        logDayNum = 1;
        lastDayLogin = today;
        SaveLogInfo();
        return;
    }
    std::vector<std::int32_t> values;
    if (fields.size() != 2 || !ParseInts(fields, values)) {
        ReportBadRecord();
        return;
    }
    logDayNum = values[0];
    lastDayLogin = values[1];
    if (logDayNum > kLastCountedDay) return;
    // Only the day of the month is kept, so the same day number of a later month counts as the same day.
    if (today == lastDayLogin) return;
    logDayNum += 1;
    lastDayLogin = today;
    SaveLogInfo();
}

int GameData::AnalysisDateForShop(int skinId) const { return Store().GetInt(DateKey(skinId)); }

void GameData::SaveShopIdDate(int id) { Store().SetInt(DateKey(id), GetTody()); }

void GameData::RemoveStoreData() { Store().DeleteAll(); }

}  // namespace quorvin

// Reading the saved records at creation and on first use: fresh installs, old saves, broken saves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/data/DataTestSupport.h"

namespace {

using data_test::DataTest;
using quorvin::GameData;

// Checks how the game data store turns its saved text records into fields. The progress and music
// records are read while the store is created, so those tests fill the preferences before
// CreateStore; the lock lists, login days and first-play flag wait for their own load call and may
// be stored later. Parameterised cases store a text, load it, and compare both the getters and the
// text left behind, which exposes a record that was rewritten or wrongly left alone. A text that
// counts as missing is replaced by first-run values, while a malformed one is logged and kept.
constexpr const char* kBadRecord = "数据有误";

struct StartCase {
    const char* label;
    // Names the one record a case is about. The other one stays absent, so its fields take
    // first-run values: the Music cases therefore expect level 1 and 50 coins.
    const char* key;
    std::optional<std::string> stored;  // nullopt: no entry
    // Raises the first-run coins from 50 to 10000.
    bool debugVersion;
    const char* storedAfter;  // the entry once the store exists
    bool rejected;            // "数据有误" logged
    std::int32_t levelId;
    std::int32_t coins;
    // The three switches follow the field order of the Music record: "True/False/True" is music
    // on, sound off, shake on.
    bool music;
    bool sound;
    bool shake;
};

class StoreStart : public DataTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StoreStart, ReadsOrRepairsTheRecord) {
    const StartCase& c = GetParam();
    WriteCatalogue();
    // Must come before CreateStore, which already reads the record. With nullopt the key stays
    // absent.
    if (c.stored) prefs().SetString(c.key, *c.stored);

    GameData& store = CreateStore(c.debugVersion ? R"(, "isDebugVersion": true)" : "");

    // Compares the raw text, so an accepted record must not be normalised either: the padded " 29"
    // keeps its space.
    EXPECT_EQ(prefs().GetString(c.key), c.storedAfter);
    EXPECT_EQ(LoggedExactly(engine::LogLevel::Error, kBadRecord), c.rejected);
    EXPECT_EQ(store.LevelID(), c.levelId);
    EXPECT_EQ(store.CoinAllNum(), c.coins);
    EXPECT_EQ(store.IsCanPlayBgm(), c.music);
    EXPECT_EQ(store.IsCanPlaySounEffect(), c.sound);
    EXPECT_EQ(store.IsCanShake(), c.shake);
}

// A progress record holds five fields: level, coins, saved people, bonus level and next-is-bonus
// flag. "7" has no slash, so it is replaced by "1/50/0/29/0"; "3/120/0/29" has a slash but four
// fields, so it is rejected and stays. 99999999999 is rejected because it does not fit in 32 bits.
// The fallbacks differ: rejected progress plays on from first-run values, whereas a rejected Music
// record leaves the three switches off, even where a single field such as "yes" is wrong.
INSTANTIATE_TEST_SUITE_P(
    Records, StoreStart,
    ::testing::Values(
        StartCase{"FreshInstall", "GameMainData", std::nullopt, false, "1/50/0/29/0", false, 1, 50, true, true, true},
        StartCase{"FreshDebugInstall", "GameMainData", std::nullopt, true, "1/10000/0/29/0", false, 1, 10000, true, true,
                  true},
        StartCase{"NoSlashCountsAsMissing", "GameMainData", "7", false, "1/50/0/29/0", false, 1, 50, true, true, true},
        StartCase{"SavedProgress", "GameMainData", "12/340/2/29/1", false, "12/340/2/29/1", false, 12, 340, true, true,
                  true},
        StartCase{"NegativeAndPaddedFields", "GameMainData", "4/-5/0/ 29/0", false, "4/-5/0/ 29/0", false, 4, -5, true,
                  true, true},
        StartCase{"FourFieldsRejected", "GameMainData", "3/120/0/29", false, "3/120/0/29", true, 1, 50, true, true,
                  true},
        StartCase{"WordInFieldRejected", "GameMainData", "x/50/0/29/0", false, "x/50/0/29/0", true, 1, 50, true, true,
                  true},
        StartCase{"OutOfRangeRejected", "GameMainData", "1/99999999999/0/29/0", false, "1/99999999999/0/29/0", true, 1,
                  50, true, true, true},
        StartCase{"MusicOneFieldCountsAsMissing", "Music", "False", false, "True/True/True", false, 1, 50, true, true,
                  true},
        StartCase{"MusicTwoFieldsRejected", "Music", "False/True", false, "False/True", true, 1, 50, false, false,
                  false},
        StartCase{"MusicSaved", "Music", "True/False/True", false, "True/False/True", false, 1, 50, true, false, true},
        StartCase{"MusicAnyCase", "Music", "false/TRUE/False", false, "false/TRUE/False", false, 1, 50, false, true,
                  false},
        StartCase{"MusicNotABooleanRejected", "Music", "True/yes/True", false, "True/yes/True", true, 1, 50, false,
                  false, false}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.label); });

// The stored values differ from the field defaults, so a read at creation would show up in the
// getters. Only the ads switch may do so; the first-play flag stays 0 until its load method is
// called.
TEST_F(DataTest, CreationReadsAdsSwitchButNotTheOtherRecords) {
    WriteCatalogue();
    prefs().SetInt("IsCanPlayADS", 1);
    prefs().SetInt("FirstGame", 1);
    prefs().SetString("Skin_SelectedID", "2/3");
    prefs().SetString("Cloth_LockInfoID", "1/1");

    GameData& store = CreateStore();

    EXPECT_EQ(store.IsCanPlayADS(), 1);
    EXPECT_EQ(store.IsFirstPlayGame(), 0);
    EXPECT_EQ(store.CurrentClothId(), 0);
    EXPECT_EQ(store.CurrentTailId(), 0);
    EXPECT_TRUE(store.Cloth_lock_list().empty());
    // Creation must not write a login record either, or the first login could no longer be told
    // from a later one.
    EXPECT_FALSE(prefs().HasKey("LogInfo"));
    store.AnalysisFirstPlayGameData();
    EXPECT_EQ(store.IsFirstPlayGame(), 1);
}

// The first save after a rejection overwrites the record, so its text is kept aside before then,
// once, and play goes on from the first-run values (level 1, not level 0 with no diamonds).
TEST_F(DataTest, RejectedProgressIsKeptAsideOnceAndPlayGoesOnFromTheFirstRun) {
    WriteCatalogue();
    prefs().SetString("GameMainData", "3/120/0/29");
    {
        // The reference is valid only inside this block, because the store's node is destroyed at
        // its end.
        GameData& store = CreateStore();
        tw.Step();
        EXPECT_EQ(prefs().GetString("GameMainData.rejected"), "3/120/0/29");
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Warning, "GameMainData.rejected"));
        EXPECT_EQ(prefs().GetString("GameMainData"), "3/120/0/29") << "nothing is written until a save";
        ASSERT_EQ(store.LevelID(), 1);
        EXPECT_EQ(store.CoinAllNum(), 50);
        // The first-run level has to lead to a real catalogue entry, otherwise there would be no
        // level to play.
        ASSERT_NE(store.LevelManager()->GetIDData(store.PlayPosition()), nullptr);

        // The setter writes the whole record, not just the level, so the rejected "3/120/0/29" is
        // gone from the main key from here on.
        store.SetLevelID(store.LevelID() + 1);
        EXPECT_EQ(prefs().GetString("GameMainData"), "2/50/0/29/0");
        // Destroying the store and running a frame leaves the next CreateStore to start from the
        // preferences alone.
        tw.world().Destroy(store.node());
        tw.Step();
    }
    // A later rejection leaves the oldest copy alone.
    prefs().SetString("GameMainData", "9/9");
    // "9/9" has two fields and is rejected as well, but the copy's key is already taken.
    CreateStore();
    EXPECT_EQ(prefs().GetString("GameMainData.rejected"), "3/120/0/29");
}

struct LockCase {
    const char* label;
    std::optional<std::string> stored;
    // The number of items asked for, which sets the length of a list that loads.
    int num;
    std::vector<std::int32_t> list;
    // nullopt means the key must still be absent after the load.
    std::optional<std::string> storedAfter;
    bool rejected;
};

class LockLists : public DataTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockLists, LoadOnFirstUse) {
    const LockCase& c = GetParam();
    WriteCatalogue();
    GameData& store = CreateStore();
    using Loader = const std::vector<std::int32_t>& (GameData::*)(int);
    // Both lists must follow the same rules, so each case runs once per key, with a member pointer
    // choosing the loader.
    const std::pair<const char*, Loader> lists[] = {{"Cloth_LockInfoID", &GameData::AnalysisClothLockData},
                                                    {"Tail_LockInfoID", &GameData::AnalysisRopeLockData}};
    for (const auto& [key, load] : lists) {
        SCOPED_TRACE(key);
        // Without this, an error logged for the cloth list would also satisfy the check for the
        // tail list.
        tw.logs().Clear();
        if (c.stored) prefs().SetString(key, *c.stored);

        EXPECT_EQ((store.*load)(c.num), c.list);

        if (c.storedAfter) {
            EXPECT_EQ(prefs().GetString(key), *c.storedAfter);
        } else {
            EXPECT_FALSE(prefs().HasKey(key));
        }
        EXPECT_EQ(LoggedError(kBadRecord), c.rejected);
    }
}

// A missing list unlocks the first item and is saved: four items give "1/0/0/0". Stored lists are
// fitted to the item count in memory only: "0/1" is padded to 0, 1, 0, 0 and six values are cut to
// four, while the text stays as it was. A lone "0" has no slash and counts as missing. One bad
// word empties the whole list.
INSTANTIATE_TEST_SUITE_P(
    Records, LockLists,
    ::testing::Values(LockCase{"Missing", std::nullopt, 4, {1, 0, 0, 0}, "1/0/0/0", false},
                      LockCase{"ShorterThanItems", "0/1", 4, {0, 1, 0, 0}, "0/1", false},
                      LockCase{"LongerThanItems", "1/1/1/1/1/1", 4, {1, 1, 1, 1}, "1/1/1/1/1/1", false},
                      LockCase{"SingleValueCountsAsMissing", "0", 4, {1, 0, 0, 0}, "1/0/0/0", false},
                      LockCase{"OneItem", std::nullopt, 1, {1}, "1", false},
                      LockCase{"WordRejected", "1/x/0", 3, {}, "1/x/0", true}),
    [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.label); });

TEST_F(DataTest, LockListIsReadOnceAndSavedThroughItsProperty) {
    WriteCatalogue();
    GameData& store = CreateStore();
    prefs().SetString("Cloth_LockInfoID", "0/1");
    ASSERT_EQ(store.AnalysisClothLockData(4), (std::vector<std::int32_t>{0, 1, 0, 0}));

    prefs().SetString("Cloth_LockInfoID", "1/1/1/1/1");
    // Neither the new text nor the smaller count has an effect: after the first load the list in
    // memory answers.
    EXPECT_EQ(store.AnalysisClothLockData(2), (std::vector<std::int32_t>{0, 1, 0, 0}));

    // The setter saves the list at the length given, here three values although four were loaded.
    store.SetCloth_lock_list({1, 1, 0});
    EXPECT_EQ(prefs().GetString("Cloth_LockInfoID"), "1/1/0");
    store.SetTail_lock_list({0, 1});
    EXPECT_EQ(prefs().GetString("Tail_LockInfoID"), "0/1");
}

TEST_F(DataTest, LockListRefusesNoItemsAndAnEmptyList) {
    WriteCatalogue();
    GameData& store = CreateStore();

    // Zero items gives an empty list and an error naming the key, and no record is created.
    EXPECT_TRUE(store.AnalysisRopeLockData(0).empty());
    EXPECT_TRUE(LoggedError("Tail_LockInfoID"));
    EXPECT_FALSE(prefs().HasKey("Tail_LockInfoID"));

    prefs().SetString("Cloth_LockInfoID", "1/1");
    // An empty list is refused before the write, so the earlier unlocks survive.
    store.SetCloth_lock_list({});
    EXPECT_TRUE(LoggedError("Cloth_LockInfoID: an empty lock list is not saved"));
    EXPECT_EQ(prefs().GetString("Cloth_LockInfoID"), "1/1");
}

struct LoginCase {
    const char* label;
    std::optional<std::string> stored;
    int today;
    std::int32_t dayNum;
    // The day of the last counted login; -1 after a rejected record.
    std::int32_t lastDay;
    std::optional<std::string> storedAfter;
    bool rejected;
};

class LoginDays : public DataTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginDays, CountsOnePerNewDayUpToEight) {
    const LoginCase& c = GetParam();
    WriteCatalogue();
    GameData& store = CreateStore();
    // A fixed day replaces the device clock, so the result does not depend on when the test runs.
    store.SetDayClock([&c] { return c.today; });
    if (c.stored) prefs().SetString("LogInfo", *c.stored);

    store.AnalysisLogInfo();

    EXPECT_EQ(store.LogDayNum(), c.dayNum);
    EXPECT_EQ(store.LastDayLogin(), c.lastDay);
    if (c.storedAfter) {
        EXPECT_EQ(prefs().GetString("LogInfo"), *c.storedAfter);
    } else {
        EXPECT_FALSE(prefs().HasKey("LogInfo"));
    }
    EXPECT_EQ(LoggedError(kBadRecord), c.rejected);
}

// The record is the count, then the day last counted. "3/12" read on day 12 is unchanged, and on
// day 13 it becomes "4/13". A count of 7 still goes up to 8; from 8 on neither number moves, so
// "8/12" keeps day 12 even on day 20.
INSTANTIATE_TEST_SUITE_P(Records, LoginDays,
                         ::testing::Values(LoginCase{"FirstCount", std::nullopt, 17, 1, 17, "1/17", false},
                                           LoginCase{"SameDay", "3/12", 12, 3, 12, "3/12", false},
                                           LoginCase{"NextDay", "3/12", 13, 4, 13, "4/13", false},
                                           LoginCase{"SeventhDayReachesEight", "7/12", 13, 8, 13, "8/13", false},
                                           LoginCase{"StopsPastSeven", "8/12", 20, 8, 12, "8/12", false},
                                           LoginCase{"WordRejected", "3/x", 13, 0, -1, "3/x", true},
                                           LoginCase{"ThreeFieldsRejected", "1/2/3", 13, 0, -1, "1/2/3", true}),
                         [](const ::testing::TestParamInfo<LoginCase>& param) { return std::string(param.param.label); });

TEST_F(DataTest, ShopDatesAndSkinSelectionAreStoredUnderTheirKeys) {
    WriteCatalogue();
    GameData& store = CreateStore();
    store.SetDayClock([] { return 21; });

    store.SaveShopIdDate(3);
    EXPECT_EQ(prefs().GetInt("dateStr3"), 21);
    EXPECT_EQ(store.AnalysisDateForShop(3), 21);
    // A shop without a saved date answers 0, which is no day of the month.
    EXPECT_EQ(store.AnalysisDateForShop(4), 0);

    EXPECT_FALSE(prefs().HasKey("Skin_SelectedID"));
    // Both ids share one record, cloth first, and each setter writes the pair: the untouched tail
    // gives "2/0", and a tail of -1 is stored as it is.
    store.SetCurrentClothId(2);
    EXPECT_EQ(prefs().GetString("Skin_SelectedID"), "2/0");
    store.SetCurrentTailId(-1);
    EXPECT_EQ(prefs().GetString("Skin_SelectedID"), "2/-1");
}

TEST_F(DataTest, DeviceClockGivesADayOfTheMonth) {
    WriteCatalogue();
    GameData& store = CreateStore();
    // No clock is set here, so the device's own day is used and only its range can be checked.
    const int today = store.GetTody();
    EXPECT_GE(today, 1);
    EXPECT_LE(today, 31);
}

}  // namespace

// The game data store as a component: its start, its setters and event, and its cool-downs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/data/DataTestSupport.h"

namespace {

using data_test::DataTest;
using quorvin::GameData;
using quorvin::GameDataType;

// What a change handler saw while it ran.
struct Seen {
    GameDataType type = GameDataType::None;
    std::int32_t levelId = 0;
    std::int32_t coins = 0;
    // The progress text as stored while the handler ran, which tells whether the setter wrote
    // before or after raising.
    std::string mainRecord;
    std::string musicRecord;
};

TEST_F(DataTest, LevelHandlerRunsBeforeTheProgressIsWritten) {
    WriteCatalogue();
    GameData& store = CreateStore();
    // Declared before the subscription, so it is destroyed after it and the handler's captured
    // reference stays valid.
    std::vector<Seen> seen;
    quorvin::Subscription sub = store.GameDataChangeEvent.Subscribe([&](GameDataType type) {
        GameData* s = GameData::Instance();
        seen.push_back({type, s->LevelID(), s->CoinAllNum(), prefs().GetString("GameMainData"), ""});
    });

    store.SetLevelID(5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, GameDataType::Level);
    EXPECT_EQ(seen[0].levelId, 5);
    // The field is already 5 but the stored text still has level 1: a level handler can compare
    // new and old progress.
    EXPECT_EQ(seen[0].mainRecord, "1/50/0/29/0");
    EXPECT_EQ(prefs().GetString("GameMainData"), "5/50/0/29/0");

    store.SetCoinAllNum(80);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, GameDataType::Diamond);
    EXPECT_EQ(seen[1].coins, 80);
    // Coins go the other way round: the record is written first, so the handler finds 80 in it.
    // Swapping the order in either setter breaks one of these two checks.
    EXPECT_EQ(seen[1].mainRecord, "5/80/0/29/0");
}

TEST_F(DataTest, SwitchSettersWriteThenRaiseTheirKind) {
    WriteCatalogue();
    GameData& store = CreateStore();
    std::vector<Seen> seen;
    quorvin::Subscription sub = store.GameDataChangeEvent.Subscribe(
        [&](GameDataType type) { seen.push_back({type, 0, 0, "", prefs().GetString("Music")}); });

    // One switch changes per call, so each event should show exactly one changed field, with
    // earlier changes kept.
    store.SetIsCanPlayBgm(false);
    store.SetIsCanPlaySounEffect(false);
    store.SetIsCanShake(false);
    store.SetIsCanPlayBgm(true);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, GameDataType::Music);
    EXPECT_EQ(seen[0].musicRecord, "False/True/True");
    EXPECT_EQ(seen[1].type, GameDataType::Sound);
    EXPECT_EQ(seen[1].musicRecord, "False/False/True");
    EXPECT_EQ(seen[2].type, GameDataType::Shake);
    EXPECT_EQ(seen[2].musicRecord, "False/False/False");
    // Turning the music back on restores the first field only; sound and shake stay off.
    EXPECT_EQ(seen[3].musicRecord, "True/False/False");
}

TEST_F(DataTest, SilentSettersWriteTheirRecordWithoutAnEvent) {
    WriteCatalogue();
    GameData& store = CreateStore();
    int raised = 0;
    quorvin::Subscription sub = store.GameDataChangeEvent.Subscribe([&](GameDataType) { ++raised; });

    store.SetSavePeopleAllNum(7);
    store.SetBonusLevelId(31);
    store.SetIsNextLevelBonus(1);
    // Level and coins keep their first-run values; the three setters filled the third, fourth and
    // fifth fields.
    EXPECT_EQ(prefs().GetString("GameMainData"), "1/50/7/31/1");
    store.SetCurrentSavePeopleNum(4);
    // The current count has an integer key of its own and is not part of the progress record.
    EXPECT_EQ(prefs().GetInt("CurrentSaveNum"), 4);

    // Both flags store 1 whatever was set: they record that the player has been through it.
    store.SetIsCanPlayADS(0);
    // Field and record differ on purpose: the getter returns the 0 just set, while the next store
    // to be created would read the stored 1.
    EXPECT_EQ(store.IsCanPlayADS(), 0);
    EXPECT_EQ(prefs().GetInt("IsCanPlayADS"), 1);
    store.SetIsFirstPlayGame(5);
    EXPECT_EQ(store.IsFirstPlayGame(), 5);
    EXPECT_EQ(prefs().GetInt("FirstGame"), 1);

    store.SetLogDayNum(3);
    store.SetStartLevelId(9);
    store.SetCurrentSkin_ToUnlock(2);
    store.SetIsNeedPopTestBtn(true);
    // Setting the day count changes the field only; no login record appears.
    EXPECT_FALSE(prefs().HasKey("LogInfo"));
    // Covers every setter called above, as the subscription was made before the first of them.
    EXPECT_EQ(raised, 0);
}

TEST_F(DataTest, TriggerRaisesAnyKindOnlyWithHandlers) {
    WriteCatalogue();
    GameData& store = CreateStore();
    store.TriggerGameDataChangeEvent(GameDataType::LevelEnd);  // nobody listens: nothing happens

    // The letter tells which handler ran, so the list checks order as well as kinds.
    std::vector<std::pair<char, GameDataType>> calls;
    quorvin::Subscription a = store.GameDataChangeEvent.Subscribe([&](GameDataType t) { calls.emplace_back('a', t); });
    quorvin::Subscription b = store.GameDataChangeEvent.Subscribe([&](GameDataType t) { calls.emplace_back('b', t); });
    store.TriggerGameDataChangeEvent(GameDataType::LevelEnd);
    a.Unsubscribe();
    // None is passed on like other kinds, and only b is left to receive it.
    store.TriggerGameDataChangeEvent(GameDataType::None);

    const std::vector<std::pair<char, GameDataType>> expected = {
        {'a', GameDataType::LevelEnd}, {'b', GameDataType::LevelEnd}, {'b', GameDataType::None}};
    EXPECT_EQ(calls, expected);
}

TEST_F(DataTest, StartCountsTheCatalogueAndFixesTheFrameRate) {
    WriteCatalogue();
    // A rate other than 60 is set first, so that the store's own value is seen to replace it.
    tw.world().settings().targetFrameRate = 30;
    GameData& store = CreateStore();

    EXPECT_EQ(GameData::Instance(), &store);
    // Before the first frame the count is still its initial 16; the frame below replaces it with
    // the three entries of the catalogue.
    EXPECT_EQ(store.allNum(), 16);
    EXPECT_EQ(tw.world().settings().targetFrameRate, 60);
    ASSERT_NE(store.LevelManager(), nullptr);
    EXPECT_EQ(store.LevelManager(), quorvin::DataManager::m_LevelDataManager.get());
    // Both documents are read during creation.
    EXPECT_EQ(store.LevelManager()->m_LevelIDDic.size(), 3u);
    // Id 4 exists only in the Chinese titles, so three entries also show that creation did not
    // read that document.
    EXPECT_EQ(store.LevelManager()->m_LevelDataDic.size(), 3u);
    ASSERT_NE(store.GetLevelTittleData(2), nullptr);
    // The lookup is by title id. Going through play position 2, which names level 1, would have
    // given "One".
    EXPECT_EQ(store.GetLevelTittleData(2)->LevelStr(), "Two");

    tw.Step();
    EXPECT_EQ(store.allNum(), 3);
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(DataTest, SurvivesSceneChangesUnlessTest) {
    WriteCatalogue();
    GameData& kept = CreateStore("", false);
    EXPECT_TRUE(kept.node().survivesSceneChange());
    // The second store takes over as the instance while the first one is still alive.
    GameData& test = CreateStore();
    EXPECT_FALSE(test.node().survivesSceneChange());
    EXPECT_EQ(GameData::Instance(), &test);

    tw.world().Destroy(test.node());
    tw.Step();
    // Destroying the current instance leaves none; the surviving first store does not take its
    // place.
    EXPECT_EQ(GameData::Instance(), nullptr);
}

TEST_F(DataTest, InterstitialCooldownIsOneWaitFromTheFirstClear) {
    WriteCatalogue();
    GameData& store = CreateStore();
    // Half a second is exact in binary floating point, so the summed steps meet the limits without
    // rounding.
    const float dt = 0.5f;

    store.SetIsCanPlayInserAds(false);
    tw.Step(10, dt);  // 5 s
    // Clearing a flag that is already cleared neither adds a wait nor extends the first; a restart
    // here would end at 20 s instead of 15 s.
    store.SetIsCanPlayInserAds(false);
    EXPECT_EQ(tw.world().sequences().RunningCount(), 1u);
    tw.Step(19, dt);  // 14.5 s
    EXPECT_FALSE(store.IsCanPlayInserAds());
    tw.Step(1, dt);  // 15 s
    EXPECT_TRUE(store.IsCanPlayInserAds());
    EXPECT_EQ(tw.world().sequences().RunningCount(), 0u);
}

TEST_F(DataTest, CooldownEndsOnTimeEvenAfterTheFlagWasSetInBetween) {
    WriteCatalogue();
    GameData& store = CreateStore(R"(, "Inser_cd_time": 4)");
    const float dt = 0.5f;

    store.SetIsCanPlayInserAds(false);
    tw.Step(2, dt);
    // Setting the flag by hand does not cancel the running wait, which still ends at 4 s.
    store.SetIsCanPlayInserAds(true);
    EXPECT_TRUE(store.IsCanPlayInserAds());
    tw.Step(2, dt);
    // The flag was ready again, so this clear does start a wait of its own.
    store.SetIsCanPlayInserAds(false);  // a second wait, ending at 6 s
    EXPECT_EQ(tw.world().sequences().RunningCount(), 2u);
    tw.Step(4, dt);  // 4 s: the first wait ends and the flag is ready again
    // The end of the first wait sets the flag although the second has 2 s to go.
    EXPECT_TRUE(store.IsCanPlayInserAds());
}

TEST_F(DataTest, RewardedCooldownOfZeroReturnsNextFrame) {
    WriteCatalogue();
    GameData& store = CreateStore();

    store.SetIsCanPlayRVAds(false);
    EXPECT_FALSE(store.IsCanPlayRVAds());
    // Even a wait of zero needs one frame, so the flag is never back within the call that cleared
    // it.
    tw.Step();
    EXPECT_TRUE(store.IsCanPlayRVAds());

    GameData& timed = CreateStore(R"(, "RV_cd_time": 2)");
    timed.SetIsCanPlayRVAds(false);
    // Three steps make 1.5 s, short of the 2 s wait; the fourth reaches it.
    tw.Step(3, 0.5f);
    EXPECT_FALSE(timed.IsCanPlayRVAds());
    tw.Step(1, 0.5f);
    EXPECT_TRUE(timed.IsCanPlayRVAds());
}

TEST_F(DataTest, RemoveStoreDataClearsThePreferencesButNotTheFields) {
    WriteCatalogue();
    GameData& store = CreateStore();
    store.SetLevelID(4);
    store.SaveShopIdDate(1);

    // Creation wrote the progress and music records and SaveShopIdDate the shop date, so there is
    // something to clear under each key checked.
    store.RemoveStoreData();

    EXPECT_FALSE(prefs().HasKey("GameMainData"));
    EXPECT_FALSE(prefs().HasKey("Music"));
    EXPECT_FALSE(prefs().HasKey("dateStr1"));
    // The fields live on, so a later save would write level 4 back.
    EXPECT_EQ(store.LevelID(), 4);
    EXPECT_EQ(store.CoinAllNum(), 50);
}

TEST(PlayPosition, WrapsAtTheCatalogueSize) {
    struct Case {
        int levelId;
        int count;
        int position;
    };
    // Positions run from 1 to the count: 16 of 16 stays 16 and does not become 0, 17 wraps to 1,
    // and 20 gives 4. Ids below 1 and a count of 0 give position 1, so a missing catalogue causes
    // no division by zero.
    const Case cases[] = {{1, 16, 1}, {16, 16, 16}, {17, 16, 1}, {33, 16, 1}, {20, 16, 4},
                          {0, 16, 1}, {-5, 16, 1},  {5, 1, 1},   {5, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameData::PlayPositionFor(c.levelId, c.count), c.position)
            << "level id " << c.levelId << " of " << c.count;
    }
}

// What a player's device holds after the first start: the real file, read back by another connection.
[[nodiscard]] std::string StoredText(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    // Stays as the result if opening, preparing or finding the row fails, so the comparison in the
    // test shows it.
    std::string value = "<missing>";
    // Read-only mode does not create a missing file, which would hide that nothing was written.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                // The texts belong to the statement and end with it, so they are copied into the
                // string before it is finalized.
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ":" +
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            }
        }
        // Has to precede the close, which SQLite refuses while a statement is open. Finalizing a
        // null statement does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

TEST_F(DataTest, FirstStartOnAnEmptyDataDirWritesTheFirstRunRecords) {
    WriteCatalogue();
    testing_support::TempDir dataDir;
    // Replaces the fixture's in-memory preferences and must happen before the store is created,
    // which reads and writes them.
    engine::PlayerPrefs::Install(engine::Prefs::Open(dataDir.path()));
    ASSERT_TRUE(engine::PlayerPrefs::IsInstalled());

    GameData& store = CreateStore();
    EXPECT_EQ(store.LevelID(), 1);
    EXPECT_EQ(store.CoinAllNum(), 50);

    const std::filesystem::path file = dataDir.path() / "prefs.sqlite3";
    // The prefix is the stored kind, so a record saved under another type would fail too.
    EXPECT_EQ(StoredText(file, "GameMainData"), "string:1/50/0/29/0");
    EXPECT_EQ(StoredText(file, "Music"), "string:True/True/True");

    // A second start reads them back and writes nothing new.
    tw.world().DestroyAll();
    // Opening the directory again makes the second store depend on what reached the file.
    engine::PlayerPrefs::Install(engine::Prefs::Open(dataDir.path()));
    GameData& again = CreateStore();
    EXPECT_EQ(again.LevelID(), 1);
    EXPECT_TRUE(again.IsCanPlayBgm());
    // The text the store writes must pass its own parser on the next start.
    EXPECT_FALSE(LoggedError("数据有误"));
}

}  // namespace

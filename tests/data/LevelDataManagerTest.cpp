// The level catalogue: lazy reads, the first entry winning, and documents that are missing or bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/LevelDataManager.h"
#include "data/RecordText.h"
#include "tests/data/DataTestSupport.h"

namespace {

using quorvin::LevelData;
using quorvin::LevelDataManager;

// Runs the level catalogue against XML documents placed in the test's resource root. Lookups are
// answered from tables in memory, and a miss reads the matching document and adds the ids not yet
// present, so loaded entries are not replaced. Default and Chinese titles share one table, which
// makes the order of lookups matter. Since reading an absent document logs an error, the tests use
// the log to tell whether a read took place. The last test applies the same lookups to the game's
// own assets.
constexpr const char* kMissingTitles = "加载资源没成功，请检查路径：Config/LevelData";

class Catalogue : public data_test::DataTest {
protected:
    // A catalogue separate from the game data store's; its tables start empty, so the first lookup
    // in a test has to read.
    LevelDataManager catalogue;
};

TEST_F(Catalogue, ReadsOnAMissAndAnswersHitsFromTheTable) {
    tw.WriteFile("Config/LevelData.xml", R"(<LevelDatas><LevelData ID="1" Info="One"/><LevelData ID="2" Info="Two"/></LevelDatas>)");
    LevelData* one = catalogue.GetLevelData(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->ID(), 1);
    EXPECT_EQ(one->LevelStr(), "One");

    // With the document gone, a hit still answers and reads nothing (a read would log the miss).
    std::filesystem::remove(tw.assets() / "Config/LevelData.xml");
    ASSERT_NE(catalogue.GetLevelData(2), nullptr);
    // Compares addresses, so a caller may hold the pointer across later hits.
    EXPECT_EQ(catalogue.GetLevelData(1), one);  // the entry itself, not a copy
    EXPECT_FALSE(LoggedError(kMissingTitles));

    // Every miss reads again: first the document is absent, then it holds the id.
    EXPECT_EQ(catalogue.GetLevelData(9), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, kMissingTitles));
    tw.WriteFile("Config/LevelData.xml", R"(<LevelDatas><LevelData ID="9" Info="Nine"/></LevelDatas>)");
    // The failed lookup was not remembered as final, so the new document is found without
    // resetting anything.
    ASSERT_NE(catalogue.GetLevelData(9), nullptr);
    EXPECT_EQ(catalogue.GetLevelData(9)->LevelStr(), "Nine");
    // The new document no longer lists id 1; its entry remains because a read only adds.
    EXPECT_EQ(catalogue.GetLevelData(1)->LevelStr(), "One");
}

TEST_F(Catalogue, TheDocumentReadFirstDecidesASharedTitle) {
    tw.WriteFile("Config/LevelData.xml", R"(<LevelDatas><LevelData ID="5" Info="Five"/></LevelDatas>)");
    tw.WriteFile("Config/LevelData_CN.xml",
                 R"(<LevelDatas><LevelData ID="5" Info="五"/><LevelData ID="6" Info="六"/></LevelDatas>)");

    ASSERT_NE(catalogue.GetLevelData(5), nullptr);
    // Id 5 is already in the shared table, so this is a hit and the Chinese document is not
    // opened.
    EXPECT_EQ(catalogue.GetLevelData_ZH(5)->LevelStr(), "Five");
    ASSERT_NE(catalogue.GetLevelData_ZH(6), nullptr);  // a miss reads the Chinese titles and adds theirs
    EXPECT_EQ(catalogue.GetLevelData_ZH(6)->LevelStr(), "六");
    // The read for id 6 also met the Chinese title 5, which had to give way to the entry already
    // there.
    EXPECT_EQ(catalogue.GetLevelData(5)->LevelStr(), "Five");

    // A fresh table reverses the order: the Chinese title is now first and stays, even for the
    // default lookup.
    LevelDataManager chineseFirst;
    ASSERT_NE(chineseFirst.GetLevelData_ZH(5), nullptr);
    EXPECT_EQ(chineseFirst.GetLevelData(5)->LevelStr(), "五");
}

TEST_F(Catalogue, FirstEntryWinsWithinADocumentAndOtherElementsAreSkipped) {
    // Id 1 occurs twice and keeps 7. Element names must match exactly, case included, so the Note
    // and the lower-case entry are passed over and id 2 comes from the last line.
    tw.WriteFile("Config/LevelIDData.xml", R"(<LevelIDDatas>
        <LevelIDData ID="1" Info="7"/>
        <Note ID="2" Info="99"/>
        <LevelIDData ID="1" Info="8"/>
        <leveliddata ID="3" Info="9"/>
        <LevelIDData ID="2"/>
    </LevelIDDatas>)");

    ASSERT_NE(catalogue.GetIDData(1), nullptr);
    EXPECT_EQ(catalogue.GetIDData(1)->LevelStr(), "7");
    ASSERT_NE(catalogue.GetIDData(2), nullptr);
    // A missing Info still makes an entry, with an empty text.
    EXPECT_EQ(catalogue.GetIDData(2)->LevelStr(), "");
    EXPECT_EQ(catalogue.GetIDData(3), nullptr);
    EXPECT_EQ(catalogue.m_LevelIDDic.size(), 2u);
    // Duplicates, other elements and a missing Info are accepted without an error.
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(Catalogue, GetDataPicksTheSourceByStage) {
    WriteCatalogue();
    ASSERT_NE(catalogue.GetData(1, 1), nullptr);
    // Id 1 tells the first two stages apart: stage 1 gives the title "One", stage 2 the level
    // number "3" at that play position. Stage 3 uses id 4, found only in the Chinese titles.
    EXPECT_EQ(catalogue.GetData(1, 1)->LevelStr(), "One");
    EXPECT_EQ(catalogue.GetData(2, 1)->LevelStr(), "3");
    EXPECT_EQ(catalogue.GetData(3, 4)->LevelStr(), "四");

    // Unknown stages read nothing: with no documents at all, no miss is logged.
    LevelDataManager empty;
    std::filesystem::remove_all(tw.assets() / "Config");
    tw.logs().Clear();
    EXPECT_EQ(empty.GetData(0, 1), nullptr);
    EXPECT_EQ(empty.GetData(4, 1), nullptr);
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
}

struct BadDocument {
    const char* label;
    // nullptr leaves the document unwritten, which is the missing-file case.
    const char* text;
    const char* error;  // "" when nothing is logged
    // How many entries the table holds after the read, which shows whether one bad child or the
    // whole document was dropped.
    std::size_t entries;
};

class BadTitles : public Catalogue, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadTitles, AreReportedAndTheRestIsKept) {
    const BadDocument& c = GetParam();
    if (c.text != nullptr) tw.WriteFile("Config/LevelData.xml", c.text);

    // None of the documents contains id 100, so the lookup is sure to miss and read.
    EXPECT_EQ(catalogue.GetLevelData(100), nullptr);
    EXPECT_EQ(catalogue.m_LevelDataDic.size(), c.entries);
    if (*c.error == '\0') {
        EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
    } else {
        EXPECT_TRUE(LoggedError(c.error)) << "expected an error containing: " << c.error;
    }
    // The table stays usable after the bad read.
    tw.WriteFile("Config/LevelData.xml", R"(<LevelDatas><LevelData ID="100" Info="Fine"/></LevelDatas>)");
    // The id is still absent from the table, so this lookup reads the corrected document.
    ASSERT_NE(catalogue.GetLevelData(100), nullptr);
    EXPECT_EQ(catalogue.GetLevelData(100)->LevelStr(), "Fine");
}

// A wrong root or malformed XML yields no entries, while a bad child costs only itself. Children
// are counted from 1, and text and comments count too: in CommentChild the comment is child 2, and
// both entries around it are kept, the second without an Info. A word as id or no id at all drops
// that entry, leaving one of two.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadTitles,
    ::testing::Values(
        BadDocument{"EmptyRoot", "<LevelDatas/>", "", 0},
        BadDocument{"OtherRoot", R"(<Levels><LevelData ID="1" Info="a"/></Levels>)",
                    "Config/LevelData.xml: the document element is <Levels>, expected <LevelDatas>", 0},
        BadDocument{"NotWellFormed", R"(<LevelDatas><LevelData ID="1" Info="a"></LevelDatas>)",
                    "Config/LevelData.xml: not well-formed XML", 0},
        BadDocument{"TextChild", R"(<LevelDatas>oops<LevelData ID="1" Info="a"/></LevelDatas>)",
                    "Config/LevelData.xml: <LevelDatas> child 1 is text, not an entry element; skipped", 1},
        BadDocument{"CommentChild", R"(<LevelDatas><LevelData ID="1" Info="a"/><!-- two --><LevelData ID="2"/></LevelDatas>)",
                    "Config/LevelData.xml: <LevelDatas> child 2 is a comment", 2},
        BadDocument{"WordId", R"(<LevelDatas><LevelData ID="x1" Info="a"/><LevelData ID="2" Info="b"/></LevelDatas>)",
                    R"(Config/LevelData.xml: <LevelDatas> child 1 <LevelData> has "ID" "x1", not a decimal integer)", 1},
        BadDocument{"NoId", R"(<LevelDatas><LevelData Info="a"/><LevelData ID="2" Info="b"/></LevelDatas>)",
                    R"(Config/LevelData.xml: <LevelDatas> child 1 <LevelData> has no "ID")", 1},
        BadDocument{"Missing", nullptr, kMissingTitles, 0}),
    [](const ::testing::TestParamInfo<BadDocument>& param) { return std::string(param.param.label); });

// The catalogue shipped with the game holds what the flow, the HUD and the loading screen rely on.
TEST(ShippedCatalogue, PositionsRunFromOneAndEveryLevelHasItsTitles) {
    // Started before any document is read, so the final count covers every load in this test.
    engine::ScopedLogCapture logs;
    testing_support::ScopedResourceRoot root(std::filesystem::path(QUORVIN_TEST_FIXTURES) / "../../assets");
    LevelDataManager catalogue;
    // Loaded directly, because the size of the table is needed before there is a position to look
    // up.
    catalogue.LoadLevelData("LevelIDData", "LevelIDDatas", "LevelIDData", catalogue.m_LevelIDDic);
    ASSERT_FALSE(catalogue.m_LevelIDDic.empty());

    const int count = static_cast<int>(catalogue.m_LevelIDDic.size());
    // With as many entries as positions, finding each of 1 to the count proves there are no gaps
    // and no stray ids.
    for (int position = 1; position <= count; ++position) {
        SCOPED_TRACE("play position " + std::to_string(position));
        const LevelData* entry = catalogue.GetIDData(position);
        ASSERT_NE(entry, nullptr);
        std::int32_t level = 0;
        // The text must be a whole number, since it is the id under which the level's title is
        // looked up next.
        ASSERT_TRUE(quorvin::record::ParseInt(entry->LevelStr(), level)) << entry->LevelStr();
        EXPECT_NE(catalogue.GetLevelData(level), nullptr);
        EXPECT_NE(catalogue.GetLevelData(position), nullptr);  // the loading screen reads titles 1..N
    }
    // A second catalogue is needed: in the first one the default titles would answer the Chinese
    // lookups and hide a missing translation.
    LevelDataManager chinese;
    for (int position = 1; position <= count; ++position) EXPECT_NE(chinese.GetLevelData_ZH(position), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace

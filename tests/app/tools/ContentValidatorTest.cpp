// The content validator over the shipped assets and over broken copies of them: each fault names the
// file and the field an author has to fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tools/ContentValidator.h"
#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Joins the faults into one text for failure messages, so a failing check shows what the validator
// did report.
std::string Lines(const app::ValidationReport& report) {
    std::string text;
    for (const auto& f : report.faults) text += f.Line() + "\n";
    return text;
}

// Works on a private copy of the shipped assets in a temporary directory, so a test can damage
// files freely. The helpers are public because the case tables' lambdas, which are not members,
// call them through a reference.
class ContentValidatorTest : public ::testing::Test {
public:
    // The temporary directory is a member, so it already exists when this body copies into it.
    ContentValidatorTest() { fs::copy(QUORVIN_SOURCE_ASSETS, assets(), fs::copy_options::recursive); }

    [[nodiscard]] fs::path assets() const { return dir.path() / "assets"; }

    // Reads the whole document before opening the same path for writing, which empties the file.
    // Saving re-indents the JSON and sorts its keys, so an edited file differs in layout too, but
    // not in meaning.
    void EditJson(const std::string& relative, const std::function<void(json&)>& edit) const {
        const fs::path file = assets() / relative;
        std::ifstream in(file);
        json doc = json::parse(in);
        edit(doc);
        std::ofstream(file) << doc.dump(2);
    }
    // Edits each LevelMake component on the level's root. If there is none, nothing changes, and
    // the case then fails because its fault is not reported.
    void EditLevelMake(const std::function<void(json&)>& edit) const {
        EditJson("Prefab/Level/Level_1.json", [&](json& level) {
            for (json& c : level["components"]) {
                if (c["type"] == "LevelMake") edit(c);
            }
        });
    }

    // The report on a fresh copy of the shipped content, broken by `breakIt`.
    [[nodiscard]] app::ValidationReport Broken(const std::function<void(ContentValidatorTest&)>& breakIt) {
        // Wiping the copy first also removes files that an earlier case added, so the report
        // reflects this case's damage alone.
        fs::remove_all(assets());
        fs::copy(QUORVIN_SOURCE_ASSETS, assets(), fs::copy_options::recursive);
        breakIt(*this);
        return app::ValidateContent(assets());
    }

    testing_support::TempDir dir;
};

// A fault matches when its file equals `file` exactly and its printed line contains `mentions`, so
// that text can be just the telling part of the message.
struct BrokenCopy {
    const char* what;
    std::function<void(ContentValidatorTest&)> breakIt;
    const char* file;
    const char* mentions;
};

TEST_F(ContentValidatorTest, TheShippedContentIsClean) {
    // Checks the source assets in place, not the fixture's copy.
    const app::ValidationReport report = app::ValidateContent(QUORVIN_SOURCE_ASSETS);
    EXPECT_TRUE(report.clean()) << Lines(report);
    EXPECT_GE(report.levels, 1);
    // Each level offers at least two options, so three templates need six items or more.
    EXPECT_GE(report.optionItems, 2 * report.templates) << "at least one pair per level";
}

TEST_F(ContentValidatorTest, EachBrokenCopyNamesItsFileAndField) {
    const BrokenCopy cases[] = {
        {"missing option item", [](ContentValidatorTest& t) { fs::remove(t.assets() / "Prefab/Select/select_1_1.json"); },
         "Prefab/Select/select_1_1.json", "select_1_1"},
        {"empty main list", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["sp_trans_rightList"] = json::array(); }); },
         "Prefab/Level/Level_1.json", "Level_1: LevelMake.sp_trans_rightList: empty"},
        {"success outside the range", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["transValue_right_success"] = 40; }); },
         "Prefab/Level/Level_1.json", "LevelMake.transValue_right_success: 40 lies outside"},
        {"zero range", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["transValue_wrong_max"] = m["transValue_wrong_min"]; }); },
         "Prefab/Level/Level_1.json", "LevelMake.transValue_wrong_max: equals transValue_wrong_min"},
        {"unknown field", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["transValue_right_sucess"] = 6; }); },
         "Prefab/Level/Level_1.json", "LevelMake.transValue_right_sucess"},
        {"catalogue gap",
         [](ContentValidatorTest& t) {
             // With IDs 1 and 3 only, the second place in the sequence is empty, and the fault is
             // pinned to the entry that comes after the gap.
             std::ofstream(t.assets() / "Config/LevelIDData.xml")
                 << "<LevelIDDatas><LevelIDData ID=\"1\" Info=\"1\" /><LevelIDData ID=\"3\" Info=\"1\" /></LevelIDDatas>";
         },
         "Config/LevelIDData.xml", "<LevelIDData ID=\"3\">: position 2 is missing"},
        {"level number with a trailing space, which the game refuses",
         [](ContentValidatorTest& t) {
             // The value "3 " holds a valid number followed by a space. It must be refused as a
             // whole, not read as 3.
             std::ofstream(t.assets() / "Config/LevelIDData.xml") << "<LevelIDDatas><LevelIDData ID=\"1\" Info=\"3 \" /></LevelIDDatas>";
         },
         "Config/LevelIDData.xml", "<LevelIDData ID=\"1\">.Info: '3 ' is not a level number"},
        {"an ID written with a leading zero is the same ID",
         [](ContentValidatorTest& t) {
             // "1" and "01" differ as text but are the same number, so the second entry counts as
             // a repeat.
             std::ofstream(t.assets() / "Config/LevelData.xml")
                 << "<LevelDatas><LevelData ID=\"1\" Info=\"a\" /><LevelData ID=\"01\" Info=\"b\" /></LevelDatas>";
         },
         "Config/LevelData.xml", "<LevelData ID=\"01\">: the ID appears again"},
        {"animation not in the skeleton",
         [](ContentValidatorTest& t) {
             // SpineController sits on the child named Hero, so the edit goes through the children
             // and skips the others. The expected path "Level_1/Hero" follows the same nesting.
             t.EditJson("Prefab/Level/Level_1.json", [](json& level) {
                 for (json& child : level["children"]) {
                     if (child["name"] != "Hero") continue;
                     for (json& c : child["components"]) {
                         if (c["type"] == "SpineController") c["ani_success"] = "moonwalk";
                     }
                 }
             });
         },
         "Prefab/Level/Level_1.json", "Level_1/Hero: SpineController.ani_success: animation 'moonwalk'"},
        {"tolerance negative", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["offset_right"] = -0.1; }); },
         "Prefab/Level/Level_1.json", "LevelMake.offset_right"},
        {"an unlisted template is still checked",
         [](ContentValidatorTest& t) {
             // The order matters: level 1 is broken first, then moved over level 2, and only then
             // is an intact level 1 copied back. copy_file would throw if Level_1.json were still
             // there. In the end only Level_2.json carries the damage.
             t.EditLevelMake([](json& m) { m["transValue_right_max"] = m["transValue_right_min"]; });
             fs::rename(t.assets() / "Prefab/Level/Level_1.json", t.assets() / "Prefab/Level/Level_2.json");
             fs::copy_file(QUORVIN_SOURCE_ASSETS "/Prefab/Level/Level_1.json", t.assets() / "Prefab/Level/Level_1.json");
         },
         "Prefab/Level/Level_2.json", "LevelMake.transValue_right_max: equals"},
        // Every value is a float, but the distance from min to max is not: the level's own judgement
        // sees no number at the answer and fails it, and only that verdict tells.
        {"a range too wide for the bar's arithmetic, so the answer is judged a failure",
         [](ContentValidatorTest& t) {
             // A float reaches about 3.4e38, so each value fits, but 3e38 minus -3e38 is 6e38 and
             // overflows to infinity. Start and answer sit on the range's ends, so a plain
             // in-range check finds nothing wrong.
             t.EditLevelMake([](json& m) {
                 m["transValue_right_min"] = -3e38;
                 m["transValue_right_max"] = 3e38;
                 m["transValue_right_init"] = -3e38;
                 m["transValue_right_success"] = 3e38;
             });
         },
         "Prefab/Level/Level_1.json", "LevelMake.transValue_right_success: a release at the answer"},
        {"no tolerance a finger can hit", [](ContentValidatorTest& t) { t.EditLevelMake([](json& m) { m["offset_right"] = 0; }); },
         "Prefab/Level/Level_1.json", "LevelMake.offset_right: 0 leaves a band of 0"},
        {"no title", [](ContentValidatorTest& t) { std::ofstream(t.assets() / "Config/LevelData_CN.xml") << "<LevelDatas></LevelDatas>"; },
         "Config/LevelData_CN.xml", "level 1 (position 1) has no title"},
    };
    for (const BrokenCopy& c : cases) {
        SCOPED_TRACE(c.what);
        const app::ValidationReport report = Broken(c.breakIt);
        // One matching fault is enough here; the same damage may bring further faults. The
        // stricter test at the end of the file checks that too.
        const bool named = std::any_of(report.faults.begin(), report.faults.end(), [&](const app::ContentFault& f) {
            return f.file == c.file && f.Line().find(c.mentions) != std::string::npos;
        });
        EXPECT_TRUE(named) << Lines(report);
    }
}

TEST_F(ContentValidatorTest, TheCommandExitsOneWithAFaultLineAndZeroWhenClean) {
    // With the answer equal to the starting value, the bar would be right before anyone moves it,
    // so the validator reports the two as equal.
    EditLevelMake([](json& m) { m["transValue_right_success"] = m["transValue_right_init"]; });
    const auto broken = testing_support::RunQuorvin("--validate --assets '" + assets().string() + "'", dir.path());
    EXPECT_EQ(broken.exitCode, 1) << broken.stderrText;
    EXPECT_NE(broken.stdoutText.find("Prefab/Level/Level_1.json: Level_1: LevelMake.transValue_right_success: equals"),
              std::string::npos)
        << broken.stdoutText;
    EXPECT_NE(broken.stdoutText.find("fault(s)"), std::string::npos);

    // Run without --assets, so the command checks its default content, and the damaged copy from
    // above plays no part.
    const auto clean = testing_support::RunQuorvin("--validate", dir.path());
    EXPECT_EQ(clean.exitCode, 0) << clean.stdoutText << clean.stderrText;
    EXPECT_NE(clean.stdoutText.find("no faults"), std::string::npos);
}

// Content the game could load but not use, or that used to stop the check: each a fault line naming
// the file (and the field), and nothing else blamed for it.
TEST_F(ContentValidatorTest, WhatTheGameCannotOpenIsAFaultOfItsOwnFile) {
    const auto cut = [](const char* relative, std::uintmax_t size) {
        // Captures by value, because the returned lambda runs long after these parameters are
        // gone. The path is a string literal, so copying the pointer is enough.
        return [=](ContentValidatorTest& t) { fs::resize_file(t.assets() / relative, size); };
    };
    // Cutting a WAV file to 44 bytes leaves the usual header and no sound data, so the file opens
    // but has nothing to play. The shorter cuts of the font and the music leave files that cannot
    // be used at all.
    const BrokenCopy cases[] = {
        {"font cut short", cut("Fonts/WenQuanYiMicroHei.ttf", 1000), "Fonts/WenQuanYiMicroHei.ttf", "cannot draw"},
        {"a title the font cannot draw",
         [](ContentValidatorTest& t) {
             // The title is changed in both documents, yet the missing glyph must be reported once
             // and against the font, since the count below accepts exactly one match.
             for (const char* doc : {"Config/LevelData.xml", "Config/LevelData_CN.xml"}) {
                 std::ifstream in(t.assets() / doc);
                 std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                 const std::string title = "Info=\"帮他过去！\"";
                 // If the shipped title is ever reworded, find returns npos and replace throws, so
                 // the case fails visibly instead of testing an unchanged file.
                 text.replace(text.find(title), title.size(), "Info=\"帮他过去\U0001F984\"");
                 std::ofstream(t.assets() / doc) << text;
             }
         },
         "Fonts/WenQuanYiMicroHei.ttf", "has no glyph for \U0001F984"},
        {"music cut short", cut("Audio/Bgm_Main.ogg", 100), "Audio/Bgm_Main.ogg", "cannot decode"},
        {"effect cut to its header", cut("Audio/Click.wav", 44), "Audio/Click.wav", "holds no samples"},
        {"option item root misnamed",
         [](ContentValidatorTest& t) { t.EditJson("Prefab/Select/select_1_0.json", [](json& j) { j["name"] = "Other"; }); },
         "Prefab/Select/select_1_0.json", "Other: the root is named 'Other'; the file makes it select_1_0"},
        {"number beyond a double",
         [](ContentValidatorTest& t) {
             // The largest double is about 1.8e308, so 1e400 cannot be stored. It is written as
             // raw text because a json value could not hold it.
             std::ofstream(t.assets() / "Prefab/UI/Big.json") << R"({"name": "Big", "position": [1e400, 0, 0]})";
         },
         "Prefab/UI/Big.json", "in field \"position\""},
        {"missing level",
         [](ContentValidatorTest& t) {
             // The level's option items go together with its template, so no leftover file can be
             // blamed. What remains wrong is the catalogue entry that still names level 2.
             for (const char* file : {"Level/Level_2.json", "Select/select_2_0.json", "Select/select_2_1.json"}) {
                 fs::remove(t.assets() / "Prefab" / file);
             }
         },
         "Config/LevelIDData.xml", "<LevelIDData ID=\"2\">.Info: names level 2, and there is no Prefab/Level/Level_2.json"},
        {"symlink loop",
         [](ContentValidatorTest& t) {
             // The link points at itself, so following it never reaches a file.
             fs::create_symlink(t.assets() / "Prefab/UI/A.json", t.assets() / "Prefab/UI/A.json");
         },
         "Prefab/UI/A.json", "is a symlink loop"},
        {"symlink out of the root",
         [](ContentValidatorTest& t) {
             // The target is a well-formed prefab beside the assets folder, so its location is the
             // only thing wrong with it.
             std::ofstream(t.dir.path() / "Outside.json") << R"({"name": "Outside"})";
             fs::create_symlink(t.dir.path() / "Outside.json", t.assets() / "Prefab/UI/Outside.json");
         },
         "Prefab/UI/Outside.json", "resolves outside the asset root"},
    };
    for (const BrokenCopy& c : cases) {
        SCOPED_TRACE(c.what);
        app::ValidationReport report;
        // Damaged content has to come back as a fault in the report; an exception would end the
        // check before the other files were looked at.
        ASSERT_NO_THROW(report = Broken(c.breakIt));
        // Exactly one fault may match, so reporting the same problem twice fails as surely as
        // missing it.
        const auto mine = std::count_if(report.faults.begin(), report.faults.end(), [&](const app::ContentFault& f) {
            return f.file == c.file && f.Line().find(c.mentions) != std::string::npos;
        });
        EXPECT_EQ(mine, 1) << Lines(report);
        // Other faults are allowed only if they name the same file. This keeps one bad file from
        // spreading blame to the files that refer to it.
        for (const app::ContentFault& f : report.faults) {
            EXPECT_EQ(f.file, c.file) << "also blamed: " << f.Line();
        }
    }
}

}  // namespace

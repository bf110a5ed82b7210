// The resource locator's folders and messages, and the informational log switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/ResourcesManager.h"
#include "tests/data/DataTestSupport.h"

namespace {

using quorvin::DebugTool;
using quorvin::ResourcesManager;

// Checks the resource locator by writing files into the test's own resource root, asking for them
// by name and comparing both the result and the exact log text. One parameterised test puts the
// folder-bound loaders through the same hit and miss, and the other tests cover names, data
// documents, the texture list and the log switch. Log records pile up within a test, so a check
// for zero errors has to come before a deliberate miss or after a clear.
constexpr const char* kEmptyTemplate = R"({"name": "Thing"})";

class Locator : public data_test::DataTest {
protected:
    // Bound after the DataTest base constructor has run, so the process state is already reset
    // when the instance is fetched.
    ResourcesManager& locator = ResourcesManager::Instance();

    // `to` is relative to the resource root and includes the extension. The parent folders are
    // made first because copy_file does not create them, and it throws if the target already
    // exists, so a test can copy to a given path once.
    void CopyFixture(const char* name, const std::string& to) {
        const std::filesystem::path target = tw.assets() / to;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(QUORVIN_TEST_FIXTURES) / "data" / name, target);
    }
};

struct Operation {
    const char* label;
    const char* folder;
    // Also selects how the test makes the file: ".png" copies the fixture picture, ".wav" writes
    // the bytes in the test, and anything else gets the empty template as text.
    const char* fileExtension;  // what a file of the operation's kind ends in
    // The loaders return different types, so each is reduced to whether its result is non-null and
    // one test body can serve them all.
    std::function<bool(const ResourcesManager&, const std::string&)> load;  // true when something came back
};

class LocatorOperation : public Locator, public ::testing::WithParamInterface<Operation> {};

// Item_12 exists and Item_13 does not. For Music the file is Prefab/MusicPrefab/Item_12.wav while
// the name asked for is just "Item_12": the loader supplies the folder and the lookup goes without
// the extension.
TEST_P(LocatorOperation, LoadsFromItsFolderOrLogsThePath) {
    const Operation& op = GetParam();
    const std::string path = std::string(op.folder) + "/Item_12";
    if (std::string(op.fileExtension) == ".png") {
        CopyFixture("pixels_2x1.png", path + ".png");
    } else if (std::string(op.fileExtension) == ".wav") {
        // The smallest PCM WAV: a header and no samples.
        // The smallest sound there is: one 16-bit mono sample.
        const unsigned char wav[] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,
                                     0,   0,   0,   1,   0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0,
                                     16,  0,   'd', 'a', 't', 'a', 2, 0, 0, 0, 0, 0};
        // The length is passed explicitly because the data contains zero bytes, which would end
        // the string early if it were read as a C string.
        tw.WriteFile(path + ".wav", std::string(reinterpret_cast<const char*>(wav), sizeof(wav)));
    } else {
        tw.WriteFile(path + op.fileExtension, kEmptyTemplate);
    }

    EXPECT_TRUE(op.load(locator, "Item_12"));
    // Must stand before the miss below, which logs an error of its own.
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);

    EXPECT_FALSE(op.load(locator, "Item_13"));
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "资源加载错误：" + std::string(op.folder) + "/Item_13"));
}

// Wraps one loader in a lambda without captures. It is a macro because the method name itself
// varies, and it is undefined again right after the table.
#define QUORVIN_LOCATOR_OP(method) \
    [](const ResourcesManager& r, const std::string& name) { return r.method(name) != nullptr; }

// The labels become the test name suffixes, so they must be unique and hold only letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Folders, LocatorOperation,
    ::testing::Values(Operation{"TEffect", "Prefab/effectPrefab", ".json", QUORVIN_LOCATOR_OP(GetTEffectPrefab)},
                      Operation{"Music", "Prefab/MusicPrefab", ".wav", QUORVIN_LOCATOR_OP(GetMusicPrefab)},
                      Operation{"Player", "Player", ".json", QUORVIN_LOCATOR_OP(GetPlayerPrefab)},
                      Operation{"Item", "Prebuilds", ".json", QUORVIN_LOCATOR_OP(GetItemPrefab)},
                      Operation{"Decreator", "Decreator", ".json", QUORVIN_LOCATOR_OP(GetDecreatorPrefab)},
                      Operation{"Effect", "Prefab/Effect", ".json", QUORVIN_LOCATOR_OP(GetEffectPrefab)},
                      Operation{"Level", "Prefab/Level", ".json", QUORVIN_LOCATOR_OP(GetLevelPrefab)},
                      Operation{"Select", "Prefab/Select", ".json", QUORVIN_LOCATOR_OP(GetSelectPrefab)},
                      Operation{"Tex", "Prefab/Tail", ".png", QUORVIN_LOCATOR_OP(GetTex)}),
    [](const ::testing::TestParamInfo<Operation>& param) { return std::string(param.param.label); });

#undef QUORVIN_LOCATOR_OP

TEST_F(Locator, LevelTemplateIsTheTemplateNamedByTheLevelNumber) {
    tw.WriteFile("Prefab/Level/Level_12.json", R"({"name": "Level_12"})");
    const ResourcesManager::TemplatePtr level = locator.GetLevelPrefab("Level_12");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->root().name, "Level_12");
}

TEST_F(Locator, ANameIsUsedAsGivenAndAnotherKindCountsAsNothing) {
    tw.WriteFile("Prefab/Select/select_3_1.txt", "not a template");
    // A file with this name does exist, but a text document is no template, so the result and the
    // message are those of a missing file.
    EXPECT_EQ(locator.GetSelectPrefab("select_3_1"), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "资源加载错误：Prefab/Select/select_3_1"));

    // An empty name is not rejected early: it is joined to the folder like any other, which leaves
    // the path in the message ending in a slash.
    EXPECT_EQ(locator.GetSelectPrefab(""), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "资源加载错误：Prefab/Select/"));
    // No extension is added for the caller.
    tw.WriteFile("Prefab/Select/select_3_2.json", kEmptyTemplate);
    // The file is there, yet its full file name finds nothing; callers pass the name without the
    // extension.
    EXPECT_EQ(locator.GetSelectPrefab("select_3_2.json"), nullptr);
}

TEST_F(Locator, DataDocumentsComeFromConfigWithTheirOwnMessage) {
    EXPECT_EQ(locator.GetDataAsset("LevelIDData"), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "加载资源没成功，请检查路径：Config/LevelIDData"));

    // Any text document will do, and every call reads the store again.
    tw.WriteFile("Config/Notes.json", "first");
    ASSERT_NE(locator.GetDataAsset("Notes"), nullptr);
    EXPECT_EQ(locator.GetDataAsset("Notes")->text, "first");
    tw.WriteFile("Config/Notes.json", "second");
    // The same name now gives the new text, so a copy kept from the earlier calls would fail here.
    EXPECT_EQ(locator.GetDataAsset("Notes")->text, "second");

    tw.WriteFile("UI/Panel.txt", "panel");
    ASSERT_NE(locator.LoadDataAsset("UI", "Panel"), nullptr);
    EXPECT_EQ(locator.LoadDataAsset("UI", "Panel")->text, "panel");
}

TEST_F(Locator, FreeTexturesAreEveryTextureUnderTex) {
    // With no Tex folder the result is an empty optional rather than an empty list, and the
    // message names the folder alone.
    EXPECT_FALSE(locator.GetFreeTextures().has_value());
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "资源加载错误：Tex"));

    CopyFixture("pixels_2x1.png", "Tex/a.png");
    CopyFixture("pixels_2x1.png", "Tex/more/b.png");
    tw.WriteFile("Tex/readme.txt", "not a texture");
    // Drops the error logged by the first lookup, which would otherwise break the zero count
    // below.
    tw.logs().Clear();
    const auto textures = locator.GetFreeTextures();
    ASSERT_TRUE(textures.has_value());
    ASSERT_EQ(textures->size(), 2u);
    // Both files are copies of one picture two pixels wide, so the check holds whichever of them
    // is listed first.
    EXPECT_EQ((*textures)[0]->width(), 2);
    EXPECT_EQ(tw.logs().Count(engine::LogLevel::Error), 0);
    locator.preLoadTexture();
}

TEST_F(Locator, DebugToolGatesInformationButNotErrors) {
    DebugTool::Log("successAllTime:2.5");
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Info, "successAllTime:2.5"));

    // The switch is static and shared by the whole process, so it also affects code that runs
    // later in this test.
    DebugTool::isNeedPopLog = false;
    DebugTool::Log("length:12");
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Info, "length:12"));
    EXPECT_EQ(locator.GetLevelPrefab("Level_404"), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "资源加载错误：Prefab/Level/Level_404"));
}

}  // namespace

/*
 * Follows a resource path from text to loaded object: the path rule comes first, then the search
 * for a file under the asset root, then the loader and the cache. Most tests build a TestWorld,
 * write small files into its asset folder, and check the returned pointer together with the logged
 * or returned error. Resources is used through static calls, so a kind registered by one test is
 * still there for the next. The last test loads nothing and checks which folder is picked as the
 * asset root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "tests/engine/content/ContentComponents.h"
#include "tests/support/TestWorld.h"

using engine::Resources;
using testing::HasSubstr;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// One row of the path table. The reason is compared in full, and it stays empty for an accepted
// path.
struct PathCase {
    std::string path;
    bool safe;
    const char* reason;
};

TEST(Resources, PathRule) {
    // A '..' counts only as a whole component, so 'a..b/..c' passes while 'Prefab/..' does not.
    // The NUL row gives its length, 6 + 1 + 5 = 12, because a string built from the bare literal
    // would end at the NUL and hold just 'Prefab'.
    const PathCase cases[] = {
        {"Prefab/Level/Level_12", true, ""},
        {"Config/LevelIDData", true, ""},
        {"a..b/..c", true, ""},  // dots inside a name are fine
        {"/etc/passwd", false, "is absolute"},
        {"C:/Windows", false, "is absolute"},
        {"..", false, "holds a '..' component"},
        {"Prefab/../../etc", false, "holds a '..' component"},
        {"Prefab/..", false, "holds a '..' component"},
        {"Prefab\\Level", false, "holds a backslash"},
        {std::string("Prefab\0Level", 12), false, "holds a NUL character"},
        {"", false, "is empty"},
    };
    for (const PathCase& c : cases) {
        // Declared inside the loop so that a reason from one row cannot show up in the next, which
        // matters for rows expecting an empty one.
        std::string reason;
        EXPECT_EQ(Resources::IsSafePath(c.path, &reason), c.safe) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
}

TEST(Resources, RefusedPathIsLoggedAndLoadsNothingEvenWhenTheFileExists) {
    TestWorld tw;
    tw.WriteFile("Inside/Secret.txt", "hidden");
    // Each spelling leads towards the file just written, so a null result cannot be put down to a
    // missing file. The last one needs its length, 13 + 1 + 1 = 15, to keep the NUL and the 'x'
    // after it.
    for (const std::string& path : {std::string("Inside/../Inside/Secret"), (tw.assets() / "Inside/Secret").string(),
                                   std::string("Inside\\Secret"), std::string("Inside/Secret\0x", 15)}) {
        // Without this, the message logged for an earlier path would satisfy the check for a later
        // one.
        tw.logs().Clear();
        EXPECT_EQ(Resources::Load<engine::TextDocument>(path), nullptr) << path;
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "refused resource path")) << path;
    }
    // The control: the plain spelling loads, so the file was there all along.
    EXPECT_NE(Resources::Load<engine::TextDocument>("Inside/Secret"), nullptr);
}

// Symlinks are followed only while they stay under the root: one leading out is refused like '..',
// and a loop is one clear refusal instead of a thrown error.
TEST(Resources, SymlinksOutOfTheRootAndLoopsAreRefused) {
    TestWorld tw;
    TempDir outside;
    // The target is a readable, well-formed template, so the refusal of Escape comes from where it
    // lies and not from what it holds.
    const auto secret = outside.Write("Secret.json", R"({"name": "Secret"})");
    tw.WriteFile("Prefab/Real.json", R"({"name": "Real"})");
    std::filesystem::create_symlink(secret, tw.assets() / "Prefab/Escape.json");
    std::filesystem::create_symlink(tw.assets() / "Prefab/Real.json", tw.assets() / "Prefab/Alias.json");
    // LoopB does not exist yet at this point. A symlink may name a missing target, which is what
    // lets the two links be made to point at each other.
    std::filesystem::create_symlink(tw.assets() / "Prefab/LoopB.json", tw.assets() / "Prefab/LoopA.json");
    std::filesystem::create_symlink(tw.assets() / "Prefab/LoopA.json", tw.assets() / "Prefab/LoopB.json");

    std::string error;
    EXPECT_EQ(Resources::Load<engine::Template>("Prefab/Escape", error), nullptr);
    EXPECT_THAT(error, HasSubstr("refused resource path 'Prefab/Escape': it resolves outside the asset root"));
    EXPECT_EQ(Resources::Load<engine::Template>("Prefab/LoopA", error), nullptr);
    EXPECT_THAT(error, HasSubstr("LoopA.json is a symlink loop"));
    // Alias is a link too, but its target lies under the root, so it loads like an ordinary file.
    EXPECT_NE(Resources::Load<engine::Template>("Prefab/Alias", error), nullptr) << error;
}

TEST(Resources, TextDocumentsTryXmlThenJsonThenTxt) {
    TestWorld tw;
    // The JSON file is written before the XML one, and XML still wins below: the order of
    // extensions decides, not the order of creation.
    tw.WriteFile("Config/Both.json", "{}");
    tw.WriteFile("Config/Both.xml", "<a/>");
    tw.WriteFile("Config/Plain.txt", "hello");
    auto both = Resources::Load<engine::TextDocument>("Config/Both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->text, "<a/>");
    // The file name is relative to the asset root and carries the extension that was found, unlike
    // the path that was asked for.
    EXPECT_EQ(both->file, "Config/Both.xml");
    auto plain = Resources::Load<engine::TextDocument>("Config/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->extension, ".txt");

    EXPECT_EQ(Resources::Load<engine::TextDocument>("Config/Missing"), nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "cannot load text document 'Config/Missing'"));
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "tried .xml, .json, .txt"));
}

TEST(Resources, TemplatesAreCachedUntilCleared) {
    // TestPlank has to be a known type before Bad.json is parsed, since the error expected there
    // is about its length field.
    content_test::RegisterContentTestComponents();
    TestWorld tw;
    tw.WriteFile("Prefab/Box.json", R"({"name": "Box"})");
    auto first = Resources::Load<engine::Template>("Prefab/Box");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->source(), "Prefab/Box.json");
    tw.WriteFile("Prefab/Box.json", R"({"name": "Crate"})");
    // The file now says Crate, but the same object comes back: a changed file is not noticed until
    // ClearCache is called.
    EXPECT_EQ(Resources::Load<engine::Template>("Prefab/Box"), first);
    Resources::ClearCache();
    auto second = Resources::Load<engine::Template>("Prefab/Box");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->root().name, "Crate");

    // A broken template is not cached: fixing the file is enough.
    tw.WriteFile("Prefab/Bad.json", R"({"name": "Bad", "components": [{"type": "TestPlank", "length": "x"}]})");
    EXPECT_EQ(Resources::Load<engine::Template>("Prefab/Bad"), nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Prefab/Bad.json: Bad: TestPlank.length: expected a number"));
    tw.WriteFile("Prefab/Bad.json", R"({"name": "Bad"})");
    EXPECT_NE(Resources::Load<engine::Template>("Prefab/Bad"), nullptr);
}

struct Blob {
    std::string bytes;
};

TEST(Resources, RegisteredKindsUseTheirExtensionsAndLoader) {
    TestWorld tw;
    tw.WriteFile("Sound/Click.ogg", "OggS");
    // The loader below captures nothing and names this static directly. An ordinary local captured
    // by reference would dangle once the test returned, as the loader stays registered.
    static int loads = 0;  // the registration outlives this test
    // Set back to zero so the count also holds when the test is repeated in one process.
    loads = 0;
    // The loader receives both the file that was found and the path as it was asked for, without
    // extension. On a failed read it returns an empty pointer and leaves the explanation in error.
    Resources::RegisterKind<Blob>(
        "blob", {".wav", ".ogg"},
        [](const std::filesystem::path& file, const std::string& path, std::string& error) {
            ++loads;
            auto blob = std::make_shared<Blob>();
            if (!Resources::ReadFile(file, blob->bytes, error)) return std::shared_ptr<const Blob>();
            EXPECT_EQ(path, "Sound/Click");
            return std::shared_ptr<const Blob>(blob);
        },
        true);
    ASSERT_TRUE(Resources::HasKind<Blob>());
    auto blob = Resources::Load<Blob>("Sound/Click");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->bytes, "OggS");
    // The second load gives the same object and the counter stays at 1, so the loader was not run
    // again.
    EXPECT_EQ(Resources::Load<Blob>("Sound/Click"), blob);
    EXPECT_EQ(loads, 1);

    std::string error;
    EXPECT_EQ(Resources::Load<Blob>("Sound/Boom", error), nullptr);
    EXPECT_THAT(error, HasSubstr("cannot load blob 'Sound/Boom'"));
    EXPECT_FALSE(tw.logs().Contains(engine::LogLevel::Error, "Sound/Boom"));  // the quiet form leaves reporting to the caller

    // A type local to this test, so no registration for it can exist.
    struct Unknown {};
    EXPECT_EQ(Resources::Load<Unknown>("Sound/Click"), nullptr);
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "no resource kind registered"));
}

TEST(Resources, RootResolutionOrder) {
    const std::string kVar = "QUORVIN_ASSETS";
    TempDir flag, env, exe, source;
    // Both share/quorvin/assets beside bin and bin/assets exist from the start, so the third row
    // also shows that the share folder wins over the other.
    std::filesystem::create_directories(exe.path() / "bin");
    std::filesystem::create_directories(exe.path() / "share/quorvin/assets");
    std::filesystem::create_directories(exe.path() / "bin/assets");
    const std::filesystem::path bin = exe.path() / "bin";

    struct Case {
        const char* label;
        engine::AssetRootCandidates in;
        std::filesystem::path expected;  // empty: an error
    };
    // The candidates stand in order of precedence, and the lower ones stay valid in the rows that
    // succeed early. A flag or variable naming a missing folder is an error: it does not fall
    // through to bin or the source tree, though both would do.
    const Case cases[] = {
        {"flag first", {flag.path(), env.path().string(), bin, source.path(), {"quorvin", kVar}}, flag.path()},
        {"then the environment", {std::nullopt, env.path().string(), bin, source.path(), {"quorvin", kVar}}, env.path()},
        {"then share/quorvin/assets", {std::nullopt, std::nullopt, bin, source.path(), {"quorvin", kVar}}, exe.path() / "share/quorvin/assets"},
        {"then the source tree", {std::nullopt, std::nullopt, flag.path() / "nowhere", source.path(), {"quorvin", kVar}}, source.path()},
        {"a flag that is no directory", {flag.path() / "missing", env.path().string(), bin, source.path(), {"quorvin", kVar}}, {}},
        {"a variable that is no directory", {std::nullopt, (env.path() / "missing").string(), bin, source.path(), {"quorvin", kVar}}, {}},
        {"nothing found", {std::nullopt, std::nullopt, flag.path() / "x", source.path() / "y", {"quorvin", kVar}}, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Resources::ResolveRoot(c.in, error), c.expected) << c.label;
        // Exactly one of the two is filled: a root without an error, or an error without a root.
        EXPECT_EQ(error.empty(), !c.expected.empty()) << c.label << ": " << error;
        if (!error.empty() && !c.in.flag) {
            EXPECT_NE(error.find("QUORVIN_ASSETS"), std::string::npos) << error;
        }
    }
    // With share gone, bin/assets is next in line, still ahead of the source tree, which also
    // exists.
    std::filesystem::remove_all(exe.path() / "share");
    std::string error;
    EXPECT_EQ(Resources::ResolveRoot({std::nullopt, std::nullopt, bin, source.path(), {"quorvin", kVar}}, error), bin / "assets");
}

}  // namespace

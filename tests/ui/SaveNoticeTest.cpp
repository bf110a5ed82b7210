/*
 * Tests the unsaved-change notice against a real preferences database whose disk can be made to
 * fail. A write is refused on a full disk, the notice appears, and after the disk recovers the
 * notice's own timer must save the value. The database file is read directly at the end.
 */
#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "flow/ProcessState.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TestWorld.h"

namespace quorvin {
namespace {

using prefs_test::ScopedFaultyVfs;
using prefs_test::VfsFault;

// The notice shows while a change is unsaved, its timer lands the kept write with no further
// change, and it goes once that save succeeded.
TEST(SaveNotice, ShowsWhileAChangeIsUnsavedAndItsTimerLandsIt) {
    const ScopedFaultyVfs vfs(VfsFault::None);
    testing_support::TempDir dir;
    engine::PlayerPrefs::Install(engine::Prefs::Open(dir.path()));
    ASSERT_TRUE(engine::PlayerPrefs::IsInstalled());
    {
        // The inner scope destroys the world and its notice before the process state is reset.
        testing_support::TestWorld tw;
        engine::ComponentRegistry::Instance().Register<SaveNotice>();
        tw.Build(R"({"name": "SaveNotice", "components": [{"type": "SaveNotice", "retrySeconds": 2}]})");
        auto* notice = tw.Get<SaveNotice>("SaveNotice");
        ASSERT_NE(notice, nullptr);
        tw.Step(2);
        EXPECT_FALSE(notice->isShown());
        // The pill node exists from the start and is merely hidden.
        ASSERT_NE(tw.Find("SaveNotice/" + std::string(SaveNotice::kPillName)), nullptr);

        ScopedFaultyVfs::Set(VfsFault::FullDisk);
        EXPECT_FALSE(engine::PlayerPrefs::Get().SetString("GameMainData", "7/1250/0/29/0"));
        tw.Step(1);
        EXPECT_TRUE(notice->isShown());
        tw.Step(150);  // past a retry, the disk still full
        EXPECT_TRUE(notice->isShown());

        // Nothing is set again after this, so only the timer's retry can write the kept value.
        ScopedFaultyVfs::Set(VfsFault::None);
        tw.Step(130);
        EXPECT_FALSE(notice->isShown());
        EXPECT_FALSE(engine::PlayerPrefs::Get().HasUnsaved());
    }
    ResetProcessState();
    // Reads the table itself, so a value held only in memory would not pass.
    EXPECT_EQ(prefs_test::RawDb(dir.path() / engine::Prefs::kFileName)
                  .Rows("SELECT value FROM prefs WHERE key = 'GameMainData'"),
              std::vector<std::string>{"7/1250/0/29/0"});
}

}  // namespace
}  // namespace quorvin

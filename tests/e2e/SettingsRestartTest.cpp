// A new player switches the music off from the HUD, and it is still off after a restart.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/Prefs.h"
#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(SettingsRestart, MusicSwitchedOffFromTheHudStaysOffAfterARestart) {
    testing_support::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    const std::filesystem::path input = dir.Write("settings.jsonl", R"({"t": 3.0, "tap": "SettingsBtn"}
{"t": 3.3, "tap": "Settings_Music"}
{"t": 3.6, "tap": "Settings_Close"}
)");
    const std::string common = "--headless --size 108x192 --data-dir '" + data.string() + "'";
    auto first = testing_support::RunQuorvin(common + " --seconds 4 --input '" + input.string() + "'", dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    // The second launch taps nothing: the panel would show the saved state.
    auto second = testing_support::RunQuorvin(common + " --seconds 4", dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;

    const auto prefs = engine::Prefs::Open(data);
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetString("Music"), "False/True/True");
}

}  // namespace

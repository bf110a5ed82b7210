// The start in steps: one at a time or all at once, always in order, and a failed step ends it
// with its own error before anything after it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/App.h"
#include "app/boot/StartSteps.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

app::StartStep Step(const std::string& name, std::vector<std::string>& ran, bool ok = true) {
    return {name, [name, &ran, ok](app::App& /*app*/, std::string& error) {
                ran.push_back(name);
                if (!ok) error = name + " broke";
                return ok;
            }};
}

TEST(StartSteps, OneAtATimeInOrderAndNothingAfterAFailure) {
    app::App app(app::AppOptions{});  // only handed to the steps, never run
    std::vector<std::string> ran;
    app::StartSteps steps({Step("a", ran), Step("b", ran, false), Step("c", ran)});
    std::string error;
    ASSERT_TRUE(steps.RunNext(app, error));
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_FALSE(steps.done());

    EXPECT_FALSE(steps.RunNext(app, error));
    EXPECT_EQ(error, "b broke");
    EXPECT_TRUE(steps.done()) << "a failed start has nothing left to run";
    EXPECT_TRUE(steps.RunNext(app, error));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

    ran.clear();
    app::StartSteps all({Step("a", ran), Step("b", ran), Step("c", ran)});
    ASSERT_TRUE(all.RunAll(app, error));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

// The boot's steps come after the App's own (the world exists) and a failing one fails the run.
TEST(StartSteps, TheBootsStepsRunAfterTheWorldAndAFailureEndsTheRun) {
    testing_support::TempDir dir;
    app::AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.width = 90;
    options.height = 160;
    options.sizeGiven = true;
    options.dataDir = dir.path() / "data";
    options.assets = std::filesystem::path(QUORVIN_SOURCE_ASSETS);
    options.logLevel = engine::LogLevel::Error;

    std::vector<std::string> ran;
    bool worldThere = false;
    app::App game(options);
    game.SetBoot(std::vector<app::StartStep>{
        {"first",
         [&](app::App& a, std::string& /*error*/) {
             worldThere = a.world().frameCount() == 0;
             ran.push_back("first");
             return true;
         }},
        Step("second", ran, false),
        Step("third", ran),
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(game.Run(), 1);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(worldThere);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(stderrText.find("quorvin: second broke"), std::string::npos) << stderrText;
}

}  // namespace

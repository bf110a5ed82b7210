// The quorvin executable as a user runs it: exit codes with a one-line reason, and the demo's
// headless screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/support/RunQuorvin.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunQuorvin;
using testing_support::RunResult;

TEST(Executable, BadOptionsExitWithOneLineReasons) {
    testing_support::TempDir dir;
    // The warning level keeps routine log lines off stderr, which would break the count of one
    // line, and the data folder stays inside the temporary one. It is added to the rows that get
    // past the option checks and fail with 1.
    const std::string data = " --log-level warning --data-dir '" + (dir.path() / "data").string() + "'";
    struct Case {
        std::string args;
        int exitCode;
        const char* mentions;
    };
    const std::filesystem::path scriptFolder = dir.path() / "scripts.jsonl";
    // A folder with a script's name: the path exists, so the run must refuse it as not a file and
    // not as missing.
    std::filesystem::create_directories(scriptFolder);
    // Exit code 2 is for options refused on their own, such as a size of 0x5. Code 1 is for
    // options that are well formed but cannot be carried out, such as a screenshot at frame 9 of a
    // run of 5.
    const Case cases[] = {
        {"--bogus", 2, "--bogus"},
        {"--headless --frames 1 --size 0x5", 2, "--size"},
        {"--headless --frames 1 --size wide", 2, "--size"},
        {"--headless --frames 1 --dt -0.5", 2, "--dt"},
        {"--headless --frames 0", 2, "--frames"},
        {"--headless --frames abc", 2, "--frames"},
        {"--headless --frames 1 --platform ps5", 2, "--platform"},
        {"--headless --frames 1 --log-level loud", 2, "--log-level"},
        {"--headless --frames 1 --at 1", 2, "--at"},
        {"--headless --frames 1 --every 3", 2, "--every"},
        {"--headless", 2, "--frames"},
        {"--headless --frames 1 --assets '" + (dir.path() / "none").string() + "'" + data, 1, "none"},
        {"--headless --frames 1 --input '" + (dir.path() / "missing.jsonl").string() + "'" + data, 1, "missing.jsonl"},
        {"--headless --frames 1 --input '" + scriptFolder.string() + "'" + data, 1, "not a file"},
        {"--headless --frames 5 --screenshot '" + (dir.path() / "s.png").string() + "' --at 9" + data, 1, "--at"},
        {"--headless --frames 1 --ads-fill 2", 2, "--ads-fill"},
        {"--headless --frames 1 --ads-latency -1", 2, "--ads-latency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = RunQuorvin(c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        // rfind with position 0 can match at the very start and nowhere else, so this checks the
        // prefix.
        EXPECT_EQ(r.stderrText.rfind("quorvin: ", 0), 0u) << r.stderrText;
        EXPECT_EQ(testing_support::CountLines(r.stderrText), 1) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.mentions), std::string::npos) << r.stderrText;
    }
}

TEST(Executable, VersionAndHelpExitZero) {
    testing_support::TempDir dir;
    const RunResult version = RunQuorvin("--version", dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.stdoutText, std::string("quorvin ") + QUORVIN_VERSION + "\n");
    const RunResult help = RunQuorvin("--help", dir.path());
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--screenshot", "--input", "--record", "--capture", "--size"}) {
        EXPECT_NE(help.stdoutText.find(option), std::string::npos) << option;
    }
}

TEST(Executable, HeadlessDemoScreenshotHasTheSceneInIt) {
    testing_support::TempDir dir;
    const std::filesystem::path shot = dir.path() / "out.png";
    const RunResult r = RunQuorvin("--demo --headless --frames 60 --screenshot '" + shot.string() + "' --data-dir '" +
                                (dir.path() / "data").string() + "' --log-level warning",
                            dir.path());
    // Fatal, because without a successful run there is no picture to load.
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // At this log level an empty stderr also means that the demo ran without a warning.
    EXPECT_TRUE(r.stderrText.empty()) << r.stderrText;
    engine::PixelImage image;
    std::string error;
    ASSERT_TRUE(engine::LoadPngPixels(shot.string(), image, error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // The title's white glyphs on the camera's background, and the orange start button.
    int white = 0;
    // The area is 420 by 80, or 33600 pixels, so the 1500 white ones asked for are under 5 percent
    // of it: enough to prove the text is drawn without fixing its exact shapes.
    for (int y = 30; y < 110; ++y) {
        for (int x = 60; x < 480; ++x) {
            const engine::Color c = image.At(x, y);
            white += (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 1500);
    const engine::Color button = image.At(150, 845);
    // The tolerance of 0.02 is about 5 steps of 255, which leaves room for small differences in
    // blending and rounding.
    EXPECT_NEAR(button.r, 0xf2 / 255.0f, 0.02f);
    EXPECT_NEAR(button.g, 0xa5 / 255.0f, 0.02f);
}

}  // namespace

// The debug version's log viewer: built only in a debug version, showing the log's latest lines
// coloured by level, scrolled by a drag, cleared and closed by its buttons.
#include "app/overlays/LogViewer.h"

#include <atomic>
#include <thread>

#include "app/boot/GameBoot.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class LogViewerTest : public ui_test::HudTest {
protected:
    void BootAs(bool debugVersion) {
        tw.world().settings().debugVersion = debugVersion;
        WriteCatalogue({});
        Boot();
    }
    // The rows' texts, top to bottom, without the empty ones.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (engine::Text* row : tw.Find("LogViewer")->GetComponentsInChildren<engine::Text>()) {
            if (row->node().name() == "Row" && !row->text().empty()) lines.push_back(row->text());
        }
        return lines;
    }
    engine::Text* RowSaying(const std::string& text) {
        for (engine::Text* row : tw.Find("LogViewer")->GetComponentsInChildren<engine::Text>()) {
            if (row->node().name() == "Row" && row->text() == text) return row;
        }
        return nullptr;
    }
};

TEST_F(LogViewerTest, ANormalVersionHasNone) {
    BootAs(false);
    EXPECT_FALSE(data().isDebugVersion);
    EXPECT_FALSE(app::InstallDebugTools(tw.world()));
    app::LogViewer::Toggle(tw.world());
    Frame();
    EXPECT_EQ(app::LogViewer::Of(tw.world()), nullptr);
    EXPECT_EQ(tw.Find("LogViewer"), nullptr);
}

TEST_F(LogViewerTest, ADebugVersionShowsTheLatestLinesColouredByLevel) {
    BootAs(true);
    ASSERT_TRUE(data().isDebugVersion);
    ASSERT_TRUE(app::InstallDebugTools(tw.world()));
    app::LogViewer& viewer = *app::LogViewer::Of(tw.world());
    EXPECT_FALSE(viewer.isOpen());

    engine::Log::Info("plain line");
    engine::Log::Warning("careful line");
    engine::Log::Error("broken line");
    app::LogViewer::Toggle(tw.world());
    Frame();
    ASSERT_TRUE(viewer.isOpen());
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "broken line") << "the newest at the bottom";
    const engine::Text* info = RowSaying("plain line");
    const engine::Text* warning = RowSaying("careful line");
    const engine::Text* error = RowSaying("broken line");
    ASSERT_TRUE(info && warning && error);
    EXPECT_NE(info->color, warning->color);
    EXPECT_NE(warning->color, error->color);
    EXPECT_GT(error->color.r, error->color.g + 0.3f);

    // A new record shows while it is open; a drag down shows older lines, as far as there are.
    for (int i = 0; i < 40; ++i) engine::Log::Info("line " + std::to_string(i));
    Frame();
    EXPECT_EQ(Lines().back(), "line 39");
    viewer.Scroll(1000);
    EXPECT_EQ(viewer.scrollBack(), static_cast<int>(viewer.ring().size()) - app::LogViewer::kRows);
    Frame();
    EXPECT_NE(Lines().back(), "line 39");
    viewer.Scroll(-1000);
    EXPECT_EQ(viewer.scrollBack(), 0);

    // The play under it goes on: the game's own start button is untouched by a tap on the viewer.
    Tap("LogViewer/LogViewer_Panel/LogViewer_Bar/" + std::string(app::LogViewer::kClearName));
    EXPECT_TRUE(Lines().empty());
    Tap("LogViewer/LogViewer_Panel/LogViewer_Bar/" + std::string(app::LogViewer::kCloseName));
    EXPECT_FALSE(viewer.isOpen());
    EXPECT_TRUE(Node("HUD/StartBtn").activeSelf());
}

// The view marks a version as shown once it drew that snapshot: a record a worker thread adds in
// between must be in the records read or not in the version, never in the version alone.
TEST(LogRingTest, ASnapshotsVersionCountsExactlyTheRecordsItHolds) {
    app::LogRing ring(8);
    constexpr std::uint64_t kAdds = 300000;
    std::atomic<bool> reading = false;
    std::thread writer([&] {
        while (!reading) std::this_thread::yield();
        for (std::uint64_t i = 1; i <= kAdds; ++i) ring.Add({engine::LogLevel::Info, std::to_string(i)});
    });
    int torn = 0;
    reading = true;
    for (app::LogRing::View view = ring.Snapshot(); view.version < kAdds; view = ring.Snapshot()) {
        const std::string newest = view.records.empty() ? "0" : view.records.back().message;
        if (newest != std::to_string(view.version)) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace

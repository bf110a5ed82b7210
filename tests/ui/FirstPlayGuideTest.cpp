// The first-play guide over the real HUD and flow: it leads a fresh install through level 1, never
// singles out the right item, and is gone for good once level 1 is completed.
#include "ui/FirstPlayGuide.h"

#include <glm/geometric.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using Phase = quorvin::FirstPlayGuide::Phase;

class FirstPlayGuideTest : public ui_test::HudTest {
protected:
    quorvin::FirstPlayGuide& guide() { return *Node("HUD/Guide").GetComponent<quorvin::FirstPlayGuide>(); }
    int FirstGame() { return engine::PlayerPrefs::Get().GetInt("FirstGame"); }
    // How close the fingertip came to a node's centre over `seconds`.
    float Closest(const std::string& path, float seconds) {
        float best = 1e9f;
        for (float t = 0.0f; t < seconds; t += ui_test::kDt) {
            Frame();
            best = std::min(best, glm::length(guide().fingertip() - CanvasPoint(path)));
        }
        return best;
    }
};

TEST_F(FirstPlayGuideTest, AFreshInstallIsLedThroughLevelOneWithoutTheAnswer) {
    WriteCatalogue({});
    Boot();
    EXPECT_EQ(guide().phase(), Phase::Start);
    EXPECT_TRUE(guide().hand()->activeInHierarchy());
    EXPECT_LT(Closest("HUD/StartBtn", 1.5f), 5.0f);

    Tap("HUD/StartBtn");
    EXPECT_EQ(guide().phase(), Phase::Hidden) << "not while the camera moves";
    Seconds(0.9f);
    ASSERT_EQ(guide().phase(), Phase::Select);
    // Both items, in turn, equally close: the right one is not shown.
    const float toSlot0 = Closest("HUD/Select_0", 2.7f);
    EXPECT_LT(toSlot0, 60.0f);
    EXPECT_NEAR(Closest("HUD/Select_1", 2.7f), toSlot0, 2.0f);

    Tap("HUD/Select_0");
    Seconds(0.6f);
    ASSERT_EQ(guide().phase(), Phase::Drag);
    // The hand sweeps the whole bar, from near one end to near the other.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (int i = 0; i < 200; ++i) {
        Frame();
        minX = std::min(minX, guide().fingertip().x);
        maxX = std::max(maxX, guide().fingertip().x);
    }
    EXPECT_GT(maxX - minX, 600.0f);  // the fixture's bar is 800 wide
    EXPECT_EQ(FirstGame(), 0) << "level 1 is not completed yet";

    // Completing level 1 raises the level: the record is set and the guide goes.
    data().SetLevelID(2);
    Frame();
    EXPECT_EQ(FirstGame(), 1);
    EXPECT_EQ(guide().phase(), Phase::Done);
    EXPECT_EQ(guide().hand(), nullptr);
    EXPECT_EQ(tw.Find("HUD/GuideLayer"), nullptr);
}

TEST_F(FirstPlayGuideTest, NeverShowsOnceLevelOneWasCompleted) {
    WriteCatalogue({{1, 1, 1}});
    engine::PlayerPrefs::Get().SetInt("FirstGame", 1);
    Boot();
    Seconds(0.5f);
    EXPECT_EQ(guide().phase(), Phase::Done);
    EXPECT_EQ(tw.Find("HUD/GuideLayer"), nullptr);
}

TEST_F(FirstPlayGuideTest, APlayerSavedPastLevelOneGetsNoGuideAndTheRecord) {
    WriteCatalogue({{1, 1, 1}});
    ui_test::Launch launch;
    launch.levelId = 3;
    Boot(launch);
    Seconds(0.5f);
    EXPECT_EQ(guide().phase(), Phase::Done);
    EXPECT_EQ(tw.Find("HUD/GuideLayer"), nullptr);
    EXPECT_EQ(FirstGame(), 1);
}

}  // namespace

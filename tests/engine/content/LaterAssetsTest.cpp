// Packs of assets that arrive after the start: which resource paths are still on their way.
#include <gtest/gtest.h>

#include "engine/content/LaterAssets.h"

namespace {

using engine::LaterAssets;

TEST(LaterAssetsTest, PathsArePendingUntilTheirPackArrives) {
    LaterAssets::Reset();
    EXPECT_FALSE(LaterAssets::Pending("Audio/Bgm_Main"));
    LaterAssets::Expect("rest", {"Prefab/Level/Level_1.json", "Audio/Tap.ogg"}, true);
    LaterAssets::Expect("tune", {"Audio/Bgm_Main.ogg"}, false);
    // Resource paths carry no extension; a folder's dot is not one.
    EXPECT_TRUE(LaterAssets::Pending("Audio/Bgm_Main"));
    EXPECT_TRUE(LaterAssets::Pending("Prefab/Level/Level_1"));
    EXPECT_FALSE(LaterAssets::Pending("Prefab/Level/Level_1.json"));
    EXPECT_FALSE(LaterAssets::Pending("Audio/Click"));
    EXPECT_TRUE(LaterAssets::AwaitedPending());

    LaterAssets::Arrived("rest");
    EXPECT_FALSE(LaterAssets::Pending("Audio/Tap"));
    EXPECT_FALSE(LaterAssets::AwaitedPending()) << "only the tune is on its way, and nothing waits for it";
    EXPECT_EQ(LaterAssets::PendingPacks(), std::vector<std::string>{"tune"});
    LaterAssets::Arrived("tune");
    EXPECT_FALSE(LaterAssets::Pending("Audio/Bgm_Main"));
    LaterAssets::Reset();
}

}  // namespace

// The level-number text and the two scene-graph searches.
#include <gtest/gtest.h>

#include "data/StringManager.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/data/DataTestSupport.h"

namespace {

using quorvin::StringManager;

TEST(StringManager, GetLevelStrPadsToThreeCharacters) {
    const std::pair<int, const char*> cases[] = {{7, "007"},  {0, "000"},   {9, "009"},   {10, "010"}, {42, "042"},
                                                 {99, "099"}, {100, "100"}, {123, "123"}, {4567, "4567"},
                                                 {-3, "00-3"}, {-42, "00-42"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(StringManager::GetLevelStr(level), text) << level;
}

class SceneSearch : public data_test::DataTest {};

TEST_F(SceneSearch, FindChildByNameSearchesDescendantsInPreOrder) {
    engine::Node* root = tw.Build(R"({"name": "Target", "children": [
        {"name": "A", "children": [{"name": "Deep", "children": [{"name": "Target"}]}, {"name": "B"}]},
        {"name": "Target"},
        {"name": "B"}
    ]})");
    ASSERT_NE(root, nullptr);

    // The grandchild under the first child comes before the second direct child.
    EXPECT_EQ(StringManager::FindChildByName(*root, "Target"), root->Find("A/Deep/Target"));
    EXPECT_EQ(StringManager::FindChildByName(*root, "B"), root->Find("A/B"));
    // A direct child wins over a deeper node of its own subtree; the node itself is not a candidate.
    EXPECT_EQ(StringManager::FindChildByName(*root->Find("A"), "Deep"), root->Find("A/Deep"));
    EXPECT_EQ(StringManager::FindChildByName(*root->Find("A/Deep/Target"), "Target"), nullptr);
    EXPECT_EQ(StringManager::FindChildByName(*root, "target"), nullptr);
}

TEST_F(SceneSearch, FindClassFromParentLooksAboveTheNodeOnly) {
    engine::Node* root = tw.Build(R"({"name": "Root", "components": [{"type": "SpriteRenderer"}], "children": [
        {"name": "Plain", "children": [
            {"name": "Marked", "components": [{"type": "SpriteRenderer"}], "children": [
                {"name": "Leaf", "components": [{"type": "SpriteRenderer"}]}]}]}]})");
    ASSERT_NE(root, nullptr);
    auto* rootSprite = root->GetComponent<engine::SpriteRenderer>();
    auto* markedSprite = root->Find("Plain/Marked")->GetComponent<engine::SpriteRenderer>();

    EXPECT_EQ(StringManager::FindClassFromParent<engine::SpriteRenderer>(*root->Find("Plain/Marked/Leaf")), markedSprite);
    // The node's own component does not count, and a parent without one is passed over.
    EXPECT_EQ(StringManager::FindClassFromParent<engine::SpriteRenderer>(*root->Find("Plain/Marked")), rootSprite);
    EXPECT_EQ(StringManager::FindClassFromParent<engine::SpriteRenderer>(*root), nullptr);
    EXPECT_EQ(StringManager::FindClassFromParent<quorvin::GameData>(*root->Find("Plain/Marked/Leaf")), nullptr);
}

}  // namespace

// The verdict effects: what each call shows, its sound, and when it hides it again.
#include "animation/EffectController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "tests/level/LevelTestSupport.h"

namespace {

using level_test::EffectLog;
using level_test::ReadFixture;

// Scene JSON names its components by type, so the registry must know EffectController before any
// Build call that mentions it. Both the fixture and the bare-node test below rely on this.
void RegisterEffects() { engine::ComponentRegistry::Instance().Register<quorvin::EffectController>(); }

constexpr float kDt = 1.0f / 60.0f;

class EffectControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEffects();
        // Both triggers lead to the same clip, so a test can tell that a trigger fired by finding
        // "appear" as the current clip of either animator.
        tw.WriteFile("Animators/Verdict.json",
                     R"({"clips": {"appear": {"curves": [{"property": "scale", "keys": [[0, 0.5], [0.2, 1]]}]}},
                         "triggers": {"tri_rw": "appear", "tri_pro": "appear"}})");
        audio = &level_test::MakeAudio(tw);
        sounds = std::make_unique<EffectLog>(*audio);
        root = tw.Build(ReadFixture("flow/effects.json"));
        ASSERT_NE(root, nullptr);
        effects = root->GetComponent<quorvin::EffectController>();
        tw.Step();
    }

    // The path must name a node in the fixture, because the result of Find is dereferenced without
    // a check.
    [[nodiscard]] bool Shown(const char* path) const { return root->Find(path)->activeSelf(); }
    [[nodiscard]] std::string Text() const { return effects->text_progress->text(); }

    // Steps until `seconds` have passed since now, noting the moment each watched node turns off.
    std::vector<std::pair<std::string, double>> RunNotingHides(std::vector<std::string> paths, float seconds) {
        std::vector<std::pair<std::string, double>> hides;
        std::vector<bool> was;
        // Starting from the present state means that only a change from on to off is recorded: a
        // node that is already hidden gives no entry, and one that is shown again and hidden again
        // gives two.
        for (const std::string& p : paths) was.push_back(Shown(p.c_str()));
        const double start = tw.world().time();
        // The small tolerance absorbs rounding in the summed frame times. Without it 2.2 s could
        // take 133 frames instead of 132 when the sum lands just short.
        while (tw.world().time() - start < seconds - 1e-6) {
            tw.Step(1, kDt);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                const bool now = Shown(paths[i].c_str());
                // Nodes that turn off in the same frame are listed in the order of paths.
                if (was[i] && !now) hides.emplace_back(paths[i], tw.world().time() - start);
                was[i] = now;
            }
        }
        return hides;
    }

    testing_support::TestWorld tw;
    quorvin::AudioManager* audio = nullptr;
    // Members are destroyed in reverse order, so the log goes before the world whose audio it was
    // made for. Keep it declared after tw.
    std::unique_ptr<EffectLog> sounds;
    engine::Node* root = nullptr;
    quorvin::EffectController* effects = nullptr;
};

// A tolerance of half a frame pins each hide to a single frame: 1.5 s is frame 90 and 2.0 s is
// frame 120. Running on to 2.2 s would also reveal an extra hide.
TEST_F(EffectControllerTest, RightMarkShowsWithItsSoundAndHidesThenTheEffectHalfASecondLater) {
    effects->PlayRightAni(true);
    EXPECT_EQ(sounds->Take(), std::vector<std::string>{"Audio/SelectRight"});
    EXPECT_TRUE(Shown("Marks/Right"));
    EXPECT_TRUE(Shown("Marks/Burst"));
    EXPECT_EQ(effects->ani_right_wrong->currentClip(), "appear");

    const auto hides = RunNotingHides({"Marks/Right", "Marks/Burst"}, 2.2f);
    ASSERT_EQ(hides.size(), 2u);
    EXPECT_EQ(hides[0].first, "Marks/Right");
    EXPECT_NEAR(hides[0].second, 1.5, kDt / 2);
    EXPECT_EQ(hides[1].first, "Marks/Burst");
    EXPECT_NEAR(hides[1].second, 2.0, kDt / 2);
}

TEST_F(EffectControllerTest, RightMarkWithoutTheEffectLeavesItOffAndStillHidesItAtTwoSeconds) {
    root->Find("Marks/Burst")->SetActive(true);  // left on by something else
    effects->PlayRightAni(false);
    const auto hides = RunNotingHides({"Marks/Burst"}, 2.2f);
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_NEAR(hides[0].second, 2.0, kDt / 2);

    // The first call has hidden the effect by now, so this one starts with it off and shows that
    // passing false does not turn it on.
    effects->PlayRightAni(false);
    EXPECT_FALSE(Shown("Marks/Burst"));
}

TEST_F(EffectControllerTest, WrongMarkShowsWithItsSoundForOneSecond) {
    effects->PlayWrongAni();
    EXPECT_EQ(sounds->Take(), std::vector<std::string>{"Audio/SelectWrong"});
    EXPECT_TRUE(Shown("Marks/Wrong"));
    EXPECT_FALSE(Shown("Marks/Right"));
    EXPECT_EQ(effects->ani_right_wrong->currentClip(), "appear");
    const auto hides = RunNotingHides({"Marks/Wrong"}, 1.2f);
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_NEAR(hides[0].second, 1.0, kDt / 2);
}

// With calls at 0 s and 0.5 s, the hides fall at 1.0 s and 1.5 s. The first of them is therefore
// only 0.5 s after the second call.
TEST_F(EffectControllerTest, OverlappingMarksEachHideAtTheirOwnEnd) {
    effects->PlayWrongAni();
    tw.Step(30, kDt);  // 0.5 s later, a second wrong mark
    effects->PlayWrongAni();
    const auto hides = RunNotingHides({"Marks/Wrong"}, 0.6f);
    ASSERT_EQ(hides.size(), 1u) << "the first call's hide step hides the second call's mark";
    EXPECT_NEAR(hides[0].second, 0.5, kDt / 2);

    // The mark is already hidden, so the second hide would leave no trace unless the mark is
    // turned on again. The first window ended at 1.1 s, which puts the hide at 1.5 s 0.4 s into
    // this one.
    root->Find("Marks/Wrong")->SetActive(true);
    const auto again = RunNotingHides({"Marks/Wrong"}, 0.6f);
    ASSERT_EQ(again.size(), 1u) << "the second call hides it again at its own end";
    EXPECT_NEAR(again[0].second, 0.4, kDt / 2);
}

struct CountUp {
    int target;
    std::vector<std::string> shown;  // 0.1 s apart, the last held for 1 s
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that the fixture already has.
class EffectCountUpTest : public EffectControllerTest, public ::testing::WithParamInterface<CountUp> {};

TEST_P(EffectCountUpTest, ShowsItsStepsThenTheExactScoreForOneSecond) {
    const CountUp& c = GetParam();
    effects->PlayProgressAni(c.target);
    ASSERT_TRUE(Shown("Percent"));
    EXPECT_EQ(effects->ani_progress->currentClip(), "appear");

    // The text read straight after the call counts as step 0, so the first value has to be shown
    // by the call itself and not a frame later.
    std::vector<std::pair<std::string, double>> seen{{Text(), 0.0}};
    const double start = tw.world().time();
    double hiddenAt = -1.0;
    // Two seconds outlast the longest case, which shows four texts and hides at 1.3 s.
    while (tw.world().time() - start < 2.0) {
        tw.Step(1, kDt);
        if (Text() != seen.back().first) seen.emplace_back(Text(), tw.world().time() - start);
        // Only the first hidden frame is kept. The value stays at -1 if the node never hides,
        // which fails the last check.
        if (hiddenAt < 0.0 && !Shown("Percent")) hiddenAt = tw.world().time() - start;
    }
    ASSERT_EQ(seen.size(), c.shown.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, c.shown[i]) << "step " << i;
        EXPECT_NEAR(seen[i].second, 0.1 * static_cast<double>(i), kDt / 2) << "step " << i;
    }
    // Four texts give 0.1 * 3 + 1.0 = 1.3 s, and a single text gives 1.0 s.
    EXPECT_NEAR(hiddenAt, 0.1 * static_cast<double>(c.shown.size() - 1) + 1.0, kDt / 2);
}

// The steps are multiples of a quarter of the target in whole numbers, and the last one is the
// target itself: 63 / 4 is 15, so 15, 30 and 45 are followed by 63, not 60. The values 20 and 21
// sit on either side of the point where counting begins; 20, zero and negative targets appear at
// once.
INSTANTIATE_TEST_SUITE_P(Values, EffectCountUpTest,
                         ::testing::Values(CountUp{20, {"20%"}}, CountUp{21, {"5%", "10%", "15%", "21%"}},
                                           CountUp{22, {"5%", "10%", "15%", "22%"}},
                                           CountUp{63, {"15%", "30%", "45%", "63%"}},
                                           CountUp{100, {"25%", "50%", "75%", "100%"}}, CountUp{0, {"0%"}},
                                           CountUp{-12, {"-12%"}}));

TEST(EffectControllerContentTest, MissingReferencesAreNamedAndTheRestStillRuns) {
    testing_support::TestWorld tw;
    RegisterEffects();
    // No reference is set in this JSON and no audio is made in this world, so each call meets its
    // missing parts.
    engine::Node* node = tw.Build(R"({"name": "Bare", "components": [{"type": "EffectController"}]})");
    ASSERT_NE(node, nullptr);
    auto* effects = node->GetComponent<quorvin::EffectController>();
    effects->PlayRightAni(true);
    effects->PlayWrongAni();
    effects->PlayProgressAni(80);
    // At 60 frames a second this is 2.5 s, past the right mark's last hide at 2.0 s and the
    // count-up's end at 1.3 s, so the delayed steps run without their references too.
    tw.Step(150);
    for (const char* field : {"trans_right", "ani_right_wrong", "effect_success", "trans_wrong", "text_progress",
                              "ani_progress"}) {
        EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, std::string("EffectController on 'Bare': ") + field))
            << field;
    }
    EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "no AudioManager"));
}

}  // namespace

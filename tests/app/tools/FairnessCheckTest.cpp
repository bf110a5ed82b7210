// The fairness rules a level definition alone decides, each shown on a small definition that keeps
// every rule and on a copy that breaks one; and the validator running them over the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "animation/OverlongJam.h"
#include "animation/SpineController.h"
#include "app/tools/ContentValidator.h"
#include "app/tools/FairnessCheck.h"
#include "app/tools/LevelCheck.h"
#include "level/LevelMake.h"

namespace {

// A plank level that keeps every rule: the bar starts at its left end (bar 0), the answer at 0.6,
// the far end 0.67 of a start-to-answer distance beyond it, a band of 12 % of the bar.
void Fair(quorvin::LevelMake& m) {
    m.transType_right = quorvin::TransType::SliceLengthWidth;
    m.transValue_right_min = 2.0f;
    m.transValue_right_max = 7.0f;
    m.transValue_right_init = 2.0f;
    m.transValue_right_success = 5.0f;
    // The tolerance is a fraction of the start-to-answer distance, not of the bar: 0.1 of 5 - 2 =
    // 3 gives 0.3 to either side, so the band runs from 4.7 to 5.3.
    m.offset_right = 0.1f;
    // The case whose bar starts inside its range depends on this flag: with it off, the same edit
    // is no fault.
    m.isNeedShowProgressAni_wrong = true;
    m.transType_wrong = quorvin::TransType::Rotate;
    m.transValue_wrong_min = 0.0f;
    m.transValue_wrong_max = 90.0f;
    m.transValue_wrong_init = 10.0f;
}

// Builds a new fair definition on each call, applies one edit and returns what CheckFairness
// reports, so a breach in one case cannot carry over into the next.
std::vector<app::ContentFault> Faults(const std::function<void(quorvin::LevelMake&)>& breakIt) {
    quorvin::LevelMake m;
    Fair(m);
    breakIt(m);
    std::vector<app::ContentFault> faults;
    // The faults arrive in the local vector through FaultList. The prefix ends in a dot so that
    // the field name can follow it, as in LevelMake.offset_right.
    app::CheckFairness(m, "Level_x: LevelMake.", app::FaultList("Prefab/Level/Level_x.json", faults));
    return faults;
}

// The expected scores fit 100 * (1 - distance to the answer / start-to-answer distance). With
// start 2 and answer 5, an end at 1 gives 1 - 4/3, or -33, and an end at 8.5 gives 1 - 3.5/3,
// about -16.7, matched only as far as -16. The unedited definition is checked first, so that a
// fault found later comes from the edit.
TEST(FairnessCheck, AFairDefinitionPassesAndEachBreachNamesItsField) {
    EXPECT_TRUE(Faults([](quorvin::LevelMake&) {}).empty());
    struct Case {
        const char* what;
        std::function<void(quorvin::LevelMake&)> breakIt;
        const char* mentions;
    };
    const Case cases[] = {
        {"the bar starts inside its range, so its left end scores below zero",
         [](quorvin::LevelMake& m) { m.transValue_right_min = 1.0f; }, "LevelMake.transValue_right_min: 1 scores -33"},
        {"the far end lies farther beyond the answer than the start before it",
         [](quorvin::LevelMake& m) { m.transValue_right_max = 8.5f; }, "LevelMake.transValue_right_max: 8.5 scores -16"},
        {"a reversed bar (max below min) is held to the same rule",
         [](quorvin::LevelMake& m) {
             // Start 7 and answer 5 are 2 apart and this end lies 4 from the answer, hence 1 - 4/2
             // = -100. By the same sum the end at 2 would score -50.
             m.transValue_right_min = 9.0f;
             m.transValue_right_max = 2.0f;
             m.transValue_right_init = 7.0f;
         },
         "LevelMake.transValue_right_min: 9 scores -100"},
        {"the band reaches the bar's end: too much cannot be played",
         [](quorvin::LevelMake& m) {
             // The start-to-answer distance grows to 4.8 and the tolerance to 0.48, so the band
             // would reach 7.28, past the bar's end at 7.
             m.transValue_right_success = 6.8f;
             m.transValue_right_max = 7.0f;
         },
         "LevelMake.offset_right: the success band spans bar"},
        {"a right turn authored below zero", [](quorvin::LevelMake& m) {
             m.transType_right = quorvin::TransType::Rotate;
             m.transValue_right_min = -60.0f;
             m.transValue_right_max = 95.0f;
             m.transValue_right_init = 80.0f;
             m.transValue_right_success = 0.0f;
             // The end at 95 lies farther from the answer 0 than the start at 80 does; with the
             // percentage off, the case is about the range of degrees.
             m.isNeedShowProgressAni_wrong = false;
         },
         "LevelMake.transValue_right_min: -60 degrees is outside [0, 360)"},
        {"a wrong turn authored at a full turn", [](quorvin::LevelMake& m) { m.transValue_wrong_max = 360.0f; },
         "LevelMake.transValue_wrong_max: 360 degrees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<app::ContentFault> faults = Faults(c.breakIt);
        // One matching fault is enough, since an edit may break a neighbouring rule as well. The
        // lines are collected to show what was reported when none matches.
        const bool named = std::any_of(faults.begin(), faults.end(), [&](const app::ContentFault& f) {
            return f.file == "Prefab/Level/Level_x.json" && f.Line().find(c.mentions) != std::string::npos;
        });
        std::string lines;
        for (const auto& f : faults) lines += f.Line() + "\n";
        EXPECT_TRUE(named) << lines;
    }
}

TEST(FairnessCheck, WithoutThePercentageOnFailureTheBarMayStartInside) {
    EXPECT_TRUE(Faults([](quorvin::LevelMake& m) {
                    m.isNeedShowProgressAni_wrong = false;
                    // This is the edit that scores -33 in the first breach above.
                    m.transValue_right_min = 1.0f;
                }).empty());
}

TEST(FairnessCheck, AJamActsAtEveryFailingValueOnItsSide) {
    quorvin::LevelMake m;
    Fair(m);  // the band runs 4.7..5.3 around the answer 5
    struct Case {
        float maxFit;
        bool failsShort;
        const char* mentions;  // empty: no fault
    };
    // Failing long means values above 5.3: a limit of 5.4 would let 5.35 fit although it fails.
    // Failing short means values below 4.7: a limit of 4.6 leaves 4.65 uncovered. A limit within
    // the band on the jam's own side of 5 is accepted, as 5.1 shows.
    for (const Case c : {Case{5.3f, false, ""}, Case{5.1f, false, ""}, Case{5.4f, false, "leaves failing values"},
                         Case{4.9f, false, "wrong side of the answer 5"}, Case{4.7f, true, ""},
                         Case{4.6f, true, "neither fit nor slip"}, Case{5.1f, true, "wrong side"}}) {
        SCOPED_TRACE(testing::Message() << c.maxFit << (c.failsShort ? " short" : " long"));
        quorvin::OverlongJam jam;
        jam.maxFit = c.maxFit;
        jam.failsShort = c.failsShort;
        std::vector<app::ContentFault> faults;
        app::CheckJamFit(jam, m, "Level_x/Jam: OverlongJam.", app::FaultList("Prefab/Level/Level_x.json", faults));
        if (*c.mentions == '\0') {
            EXPECT_TRUE(faults.empty());
        } else {
            // Asserted rather than expected, because the next lines index faults[0].
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].Line().find("Level_x/Jam: OverlongJam.maxFit"), std::string::npos) << faults[0].Line();
            EXPECT_NE(faults[0].Line().find(c.mentions), std::string::npos) << faults[0].Line();
        }
    }
}

TEST(FairnessCheck, TheLastSuccessOutlastsTheMarkAndItsGlow) {
    struct Case {
        float successAniTime;
        bool percent;
        bool firstOfTwoPairs;
        bool fault;
    };
    // A 1 s walk and the mark at 1 s: the level leaves successAniTime (less the 0.6 s count-up lead) after it.
    for (const Case c : {Case{2.0f, false, false, false}, Case{1.9f, false, false, true}, Case{2.6f, true, false, false},
                         Case{2.0f, true, false, true}, Case{0.5f, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.successAniTime << (c.percent ? " with the percentage" : "")
                                        << (c.firstOfTwoPairs ? " first pair" : ""));
        quorvin::LevelMake m;
        Fair(m);
        quorvin::SpineController hero;
        hero.isPlayAniBeforeSuccess = true;
        hero.aniBeforeSuccessAniTime = 1.0f;
        hero.successAniTime = c.successAniTime;
        // The definition points at this local controller, which has to stay alive until
        // CheckFairness has returned.
        m.spineControl_right = &hero;
        m.isNeedWaitRightWrongAni_right_time = 1.0f;
        m.isNeedShowProgressAni_right = c.percent;
        m.isGoOnOtherTwoSelect = c.firstOfTwoPairs;
        std::vector<app::ContentFault> faults;
        app::CheckFairness(m, "Level_x: LevelMake.", app::FaultList("Prefab/Level/Level_x.json", faults));
        const bool named = std::any_of(faults.begin(), faults.end(), [](const app::ContentFault& f) {
            return f.Line().find("LevelMake.spineControl_right: the level slides out") != std::string::npos;
        });
        // Compared both ways: a missing fault and an unwanted one each fail. Faults of other rules
        // are ignored.
        EXPECT_EQ(named, c.fault);
    }
}

// The band is given in fractions of the bar: the answer sits at 3/5 = 0.6 and the tolerance is
// 0.3/5 = 0.06.
TEST(FairnessCheck, TheBandIsMeasuredOnTheBar) {
    quorvin::LevelMake m;
    Fair(m);
    const app::SuccessBand band = app::SuccessBandOf(m);
    EXPECT_NEAR(band.low, 0.54f, 1e-5f);
    EXPECT_NEAR(band.high, 0.66f, 1e-5f);
    m.transValue_right_min = 7.0f;  // reversed: the same band, seen from the other end
    m.transValue_right_max = 2.0f;
    m.transValue_right_init = 7.0f;
    // Counted from the end at 7, the answer is again 3/5 of the way along, so the numbers match
    // the forward bar.
    m.transValue_right_success = 4.0f;
    EXPECT_NEAR(app::SuccessBandOf(m).low, 0.54f, 1e-5f);
    EXPECT_NEAR(app::SuccessBandOf(m).width(), 0.12f, 1e-5f);
}

}  // namespace

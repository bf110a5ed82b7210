#pragma once
// The fairness rules of docs/levels.md that a level definition alone decides: no release can score
// below zero where the percentage shows on failure, both sides of the answer can be reached and fail,
// and turning options keep their angles in [0, 360), where the game reads them back.
#include <string>

namespace quorvin {
class LevelMake;
class OverlongJam;
}

namespace app {

class FaultList;

// Adds a fault per broken rule, each naming `prefix` + the field to change ("Level_1: LevelMake.").
void CheckFairness(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults);

// The last pair's success keeps the level on screen until the right mark and the success effect have
// gone, so that neither lingers over the next level sliding in.
void CheckVerdictEndsOverTheLevel(const quorvin::LevelMake& m, const std::string& prefix, const FaultList& faults);

// A jam on pair `m`'s right item must act at every failing value on its side of the answer: its
// `maxFit` lies inside the success band, between the answer and the band's edge on that side.
void CheckJamFit(const quorvin::OverlongJam& jam, const quorvin::LevelMake& m, const std::string& prefix,
                 const FaultList& faults);

// The success band's edges as bar values (low <= high), with the tolerance taken as the judgement
// takes it; shared by the validator and the content checks of the curve.
struct SuccessBand {
    float low = 0.0f;
    float high = 0.0f;
    [[nodiscard]] float width() const { return high - low; }
    [[nodiscard]] float centre() const { return 0.5f * (low + high); }
};
[[nodiscard]] SuccessBand SuccessBandOf(const quorvin::LevelMake& m);

}  // namespace app

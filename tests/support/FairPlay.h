#pragma once
// Watches one level of the shipped game the way the fairness rules of docs/levels.md ask a player to
// see it, and says in words what breaks a rule: when the verdict mark appears and what it covers,
// whether the characters stay in view, and whether the level's own scenery fills every camera stage.
// Used on the shipped catalogue and on broken copies of it.
#include <map>
#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace testing_support {

// Play positions and their level numbers, read straight from the shipped catalogue.
[[nodiscard]] std::map<int, int> ShippedCatalogue();

enum class Release { Answer, BelowBand, AboveBand, WrongItem };
[[nodiscard]] const char* ReleaseName(Release release);

// The definitions of the level in play, pair by pair.
[[nodiscard]] std::vector<quorvin::LevelMake*> Pairs(ShippedGame& game);

// Plays the level at `position` from a fresh boot: solves the pairs before `pair`, then releases
// `release` on pair `pair` and watches until the level changes. Returns what broke a rule; nothing
// when the release cannot be made (a band side beyond the bar's end).
[[nodiscard]] std::vector<std::string> WatchOutcome(int position, int pair, Release release,
                                                    const std::filesystem::path& assets = QUORVIN_SOURCE_ASSETS);

// Draws every camera stage of every pair of the level at `position`, and the level's slot as a slide
// shows it, with the clear colour and the main background in a colour no level uses; says where it shows.
[[nodiscard]] std::vector<std::string> UncoveredStages(int position,
                                                       const std::filesystem::path& assets = QUORVIN_SOURCE_ASSETS);

}  // namespace testing_support

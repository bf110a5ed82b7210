/*
 * Plays levels in a booted game and returns its findings as readable sentences. One check solves
 * pairs up to a chosen one, makes a given release there and watches frame by frame until the level
 * changes: when the result mark appears, what it covers and who leaves the view. The other puts
 * the camera at each configured stage of a level and counts the pixels where only a marker colour
 * shows. Each check boots its own game and returns a single message if that fails. The current
 * pair is read from the game again after each solved one, since the flow moves on to another
 * object.
 */
#include "tests/support/FairPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "animation/SpineController.h"
#include "app/tools/FairnessCheck.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

#include <pugixml.hpp>

namespace testing_support {

namespace {

// Just outside the success band, as a share of the bar: a miss a player could make by a hair.
constexpr float kMiss = 0.03f;
// Around the bones, in world units: the body drawn about them.
constexpr float kBodyMargin = 0.3f;
// The bare-pixel test in UncoveredStages compares against these channel values, so the two must
// change together.
const engine::Color kSentinel{1.0f, 0.0f, 1.0f, 1.0f};

// Starts inverted, with left and top at the largest float and right and bottom at the lowest, so
// the first Add sets all four sides and an empty box overlaps nothing. Top is the smaller y, as y
// grows downwards on the screen.
struct Box {
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    void Add(engine::Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The comparisons are strict, so boxes that only share an edge, such as 0..10 and 10..20, do
    // not overlap.
    [[nodiscard]] bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // In an empty box the float limits cancel out and give (0, 0), which the view test in
    // WatchOutcome counts as inside.
    [[nodiscard]] engine::Vec2 Centre() const { return {0.5f * (left + right), 0.5f * (top + bottom)}; }
    [[nodiscard]] std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", static_cast<double>(left), static_cast<double>(right),
                      static_cast<double>(top), static_cast<double>(bottom));
        return text;
    }
};

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// A character's box on screen (output pixels, which are canvas units while nothing draws).
Box ScreenBox(engine::World& world, const quorvin::SpineController& character) {
    // Returned still empty when the character has no skeleton or the world has no main camera.
    Box box;
    const auto* skeleton = character.node().GetComponent<engine::SkeletonAnimation>();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (skeleton == nullptr || camera == nullptr) return box;
    for (const engine::Bone& bone : skeleton->skeleton().bones()) {
        const engine::Vec3 at = skeleton->BoneWorldPosition(bone);
        // Adds the four corners of a square 0.6 units wide around each bone. The offset is applied
        // in world space before projection, so the margin scales with the camera's zoom.
        for (const float dx : {-kBodyMargin, kBodyMargin}) {
            for (const float dy : {-kBodyMargin, kBodyMargin}) {
                const engine::Vec3 screen = camera->WorldToScreenPoint(at + engine::Vec3(dx, dy, 0.0f));
                box.Add({screen.x, screen.y});
            }
        }
    }
    return box;
}

std::vector<quorvin::SpineController*> Characters(ShippedGame& game) {
    std::vector<quorvin::SpineController*> found;
    // Only the first child of LevelParent is searched, and it is dereferenced unchecked, so a
    // level must be in place before the call.
    engine::Node& level = *game.Find("LevelParent").child(0);
    for (auto* c : level.GetComponentsInChildren<quorvin::SpineController>(false)) found.push_back(c);
    return found;
}

// The right item is in Select_0 when isSelectOrder is true and in Select_1 when it is false; the
// wrong item takes the other slot. For example, false and false are equal, so the wrong item is
// then in Select_0.
std::string SlotOf(const quorvin::LevelMake& level, bool right) {
    return (level.isSelectOrder == right) ? "HUD/Select_0" : "HUD/Select_1";
}

// Allows 6 s for the right item's slot to hold exactly one child and reach nearly full size. Taps
// wait for this, since before it the pair is not fully offered; 0.99 leaves room for rounding in
// the scale.
bool WaitForSlots(ShippedGame& game) {
    return game.StepUntil(
        [&] {
            const engine::Node& slot = game.Find(SlotOf(game.level(), true));
            return slot.childCount() == 1 && slot.localScale().x > 0.99f;
        },
        6.0f);
}

// Chooses and releases; false when the release cannot be made on this bar.
bool Choose(ShippedGame& game, Release release) {
    quorvin::LevelMake& level = game.level();
    const app::SuccessBand band = app::SuccessBandOf(level);
    // Answer and WrongItem both release at the level's own success value, so the wrong item fails
    // because of the choice and not the position.
    float bar = level.GetSuccessProcess();
    if (release == Release::BelowBand) bar = band.low - kMiss;
    if (release == Release::AboveBand) bar = band.high + kMiss;
    // Checked before any input, so an impossible release leaves the game untouched. With a band
    // that starts at 0.02, BelowBand gives 0.02 - 0.03 = -0.01, which is off the bar's 0 to 1
    // range.
    if (bar < 0.0f || bar > 1.0f) return false;
    game.Seconds(0.2f);
    game.Tap(SlotOf(level, release != Release::WrongItem));
    // Game time has to run between the tap and the drag, so that the choice is taken in before the
    // bar moves.
    game.Seconds(0.7f);
    game.DragBarTo(bar);
    return true;
}

// Any one of three signs is enough: a child under either load node, or a current pair other than
// the given one. The pointer is only compared, never followed, so it may outlive its pair.
bool LevelChanging(ShippedGame& game, const quorvin::LevelMake* pair) {
    return game.Find("LoadNextLevel").childCount() > 0 || game.Find("LoadThisLevel").childCount() > 0 ||
           game.flow().currentLevelMake != pair;
}

}  // namespace

// Maps each ID to its Info number. A file that cannot be loaded gives an empty map and no error, a
// missing attribute reads as 0, and a repeated ID keeps its last entry.
std::map<int, int> ShippedCatalogue() {
    std::map<int, int> positions;
    pugi::xml_document xml;
    if (!xml.load_file((std::string(QUORVIN_SOURCE_ASSETS) + "/Config/LevelIDData.xml").c_str())) return positions;
    for (const pugi::xml_node entry : xml.child("LevelIDDatas").children("LevelIDData")) {
        positions[entry.attribute("ID").as_int()] = entry.attribute("Info").as_int();
    }
    return positions;
}

const char* ReleaseName(Release release) {
    switch (release) {
        case Release::Answer: return "the answer";
        case Release::BelowBand: return "just below the band";
        case Release::AboveBand: return "just above the band";
        case Release::WrongItem: return "the wrong item";
    }
    return "?";
}

// Follows the links from the current pair, so pairs already solved are not included. The walk ends
// at a null link, after a pair that does not go on to another, or at four pairs, which also bounds
// a chain that loops.
std::vector<quorvin::LevelMake*> Pairs(ShippedGame& game) {
    std::vector<quorvin::LevelMake*> pairs;
    for (quorvin::LevelMake* m = &game.level(); m != nullptr && pairs.size() < 4; m = m->theNextLevelMake) {
        pairs.push_back(m);
        if (!m->isGoOnOtherTwoSelect) break;
    }
    return pairs;
}

// The pair argument counts from 0 and equals the number of pairs to solve first: 2 means that
// pairs 0 and 1 are answered before the watch begins.
std::vector<std::string> WatchOutcome(int position, int pair, Release release, const std::filesystem::path& assets) {
    std::vector<std::string> problems;
    ShippedGame game(position, {}, assets);
    std::string error;
    if (!game.Boot(error)) return {"boot: " + error};
    game.Tap("HUD/StartBtn");
    for (int solved = 0; solved < pair; ++solved) {
        if (!WaitForSlots(game)) return {"pair " + std::to_string(solved) + " was never offered"};
        const quorvin::LevelMake* before = &game.level();
        Choose(game, Release::Answer);
        // A new currentLevelMake is the sign that the flow has moved on; the next round must not
        // look for slots before that.
        if (!game.StepUntil([&] { return game.flow().currentLevelMake != before; }, 12.0f)) {
            return {"pair " + std::to_string(solved) + " did not go on to the next pair"};
        }
    }
    if (!WaitForSlots(game)) return {"pair " + std::to_string(pair) + " was never offered"};
    quorvin::LevelMake& level = game.level();
    const bool success = release == Release::Answer;
    // The list is still empty here, so a release that this bar cannot offer yields no problems.
    if (!Choose(game, release)) return problems;

    engine::Node& mark = game.Find(success ? "HUD/Effects/Marks/Right" : "HUD/Effects/Marks/Wrong");
    const engine::Node& marks = game.Find("HUD/Effects/Marks");
    const quorvin::SpineController* actor = success ? level.spineControl_right : level.spineControl_wrong;
    // The animation expected to be playing when the mark appears. It is empty without an actor,
    // and an empty name skips that check.
    const std::string finalPlay = actor == nullptr ? "" : (success ? actor->ani_success : actor->ani_failed);
    const double released = game.world().time();
    bool markSeen = false;
    bool markCovers = false;
    std::vector<const quorvin::SpineController*> watched;  // in view when the mark appeared
    std::vector<const quorvin::SpineController*> gone;
    // Steps one frame at a time, so that the mark is caught in the frame where it appears; the 15
    // s limit ends the watch on a level that never changes.
    while (!LevelChanging(game, &level) && game.world().time() - released < 15.0) {
        game.Seconds(ShippedGame::kDt);
        const std::string when = Seconds(game.world().time() - released) + " after the release";
        // True in one frame only, the one where the mark is first active. Both the animation check
        // and the list of watched characters are tied to that moment.
        const bool first = !markSeen && mark.activeSelf();
        if (first) {
            markSeen = true;
            if (actor != nullptr && !finalPlay.empty()) {
                const auto* skeleton = actor->node().GetComponent<engine::SkeletonAnimation>();
                const engine::TrackEntry* playing = skeleton != nullptr ? skeleton->state().GetCurrent(0) : nullptr;
                if (playing == nullptr || playing->animation().name != finalPlay) {
                    problems.push_back("the mark appears " + when + " while " + actor->node().name() + " still plays '" +
                                       (playing != nullptr ? playing->animation().name : std::string("nothing")) +
                                       "', before its '" + finalPlay + "' shows the result");
                }
            }
        }
        // Characters may come and go freely until the mark appears, so the view checks start with
        // it.
        if (!markSeen) continue;
        Box markBox;
        // Two opposite corners are enough, because Add sorts them into sides whichever is the
        // higher.
        markBox.Add(engine::Canvas::PointOn(marks, {0.0f, 0.0f}).value_or(engine::Vec2(0.0f)));
        markBox.Add(engine::Canvas::PointOn(marks, {1.0f, 1.0f}).value_or(engine::Vec2(0.0f)));
        for (quorvin::SpineController* character : Characters(game)) {
            const Box box = ScreenBox(game.world(), *character);
            const engine::Vec2 centre = box.Centre();
            const bool inView = centre.x >= 0.0f && centre.x <= engine::kCanvasWidth && centre.y >= 0.0f &&
                                centre.y <= engine::kCanvasHeight;
            // Only characters in view in that first frame are held to staying there; one that
            // walks in later may leave again.
            if (first && inView) watched.push_back(character);
            const bool isWatched = std::find(watched.begin(), watched.end(), character) != watched.end();
            // A fall may end out of the bottom edge; walking or flying out of the picture may not.
            const auto* skeleton = character->node().GetComponent<engine::SkeletonAnimation>();
            const engine::TrackEntry* playing = skeleton != nullptr ? skeleton->state().GetCurrent(0) : nullptr;
            // Needs both a centre below the bottom edge and the character's ani_failed on track 0.
            // The same animation past a side edge, at normal height, is still reported.
            const bool fallingOut = centre.y > engine::kCanvasHeight && playing != nullptr &&
                                    playing->animation().name == character->ani_failed;
            // A character stays out of view for many frames, so gone limits it to one report.
            if (isWatched && !inView && !fallingOut && std::find(gone.begin(), gone.end(), character) == gone.end()) {
                gone.push_back(character);
                problems.push_back(character->node().name() + " leaves the view " + when + ", after the mark showed it");
            }
            // Only the first overlap is reported, for the first character found under the mark.
            if (!markCovers && mark.activeSelf() && box.Overlaps(markBox)) {
                markCovers = true;
                problems.push_back("the mark " + markBox.Describe() + " covers " + character->node().name() + " " +
                                   box.Describe() + " " + when);
            }
        }
    }
    if (!markSeen) problems.push_back("no mark appeared before the level changed");
    return problems;
}

std::vector<std::string> UncoveredStages(int position, const std::filesystem::path& assets) {
    std::vector<std::string> problems;
    ShippedGame game(position, {}, assets);
    std::string error;
    if (!game.Boot(error)) return {"boot: " + error};
    // A frame of 54 by 96 is 5184 pixels, which keeps reading one back for each stage cheap.
    if (!game.StartDrawing(54, 96, error)) return {"drawing: " + error};
    engine::Camera* camera = engine::Camera::Main(game.world());
    if (camera == nullptr) return {"no main camera"};
    // The clear colour and the Background sprite both take the marker colour, so that neither
    // passes for scenery.
    camera->backgroundColor = kSentinel;
    game.Find("Background").GetComponent<engine::SpriteRenderer>()->SetColor(kSentinel);
    struct Stage {
        std::string name;
        engine::Vec3 position;
        float size;
    };
    std::vector<Stage> stages;
    // Each pair gives six stages, and a final one for each outcome whose flag is set: three pairs
    // with both flags make 24, and the slot below makes 25.
    for (const quorvin::LevelMake* m : Pairs(game)) {
        const std::string pair = m->node().name() + ": ";
        stages.push_back({pair + "beforeStart", m->camera_pos_beforeStart, m->camera_size_beforeStart});
        stages.push_back({pair + "EnterGame", m->camera_pos_EnterGame, m->camera_size_EnterGame});
        stages.push_back({pair + "SelectRight", m->camera_pos_SelectRight, m->camera_size_SelectRight});
        stages.push_back({pair + "SelectWrong", m->camera_pos_SelectWrong, m->camera_size_SelectWrong});
        stages.push_back({pair + "SelectRight_Over", m->camera_pos_SelectRight_Over, m->camera_size_SelectRight_Over});
        stages.push_back({pair + "SelectWrong_Over", m->camera_pos_SelectWrong_Over, m->camera_size_SelectWrong_Over});
        if (m->isFinalSuccessCameraNeed) {
            stages.push_back({pair + "SelectRight_Final", m->camera_pos_SelectRight_Final, m->camera_size_SelectRight_Over_Final});
        }
        if (m->isFinalFailedCameraNeed) {
            stages.push_back({pair + "SelectWrong_Final", m->camera_pos_SelectWrong_Final, m->camera_size_SelectWrong_Over_Final});
        }
    }
    // What a slide shows of this level: its whole slot, 20 wide beside the next one and 30 high
    // above the replayed copy, at the level's own camera distance.
    stages.push_back({"the slot a slide shows", engine::Vec3(0.0f, 0.0f, -20.0f), 15.0f});
    for (const Stage& stage : stages) {
        camera->node().SetLocalPosition(stage.position);
        camera->orthographicSize = stage.size;
        game.Seconds(2.0f * ShippedGame::kDt);
        // Set again because the game may have moved the camera during the two frames above, which
        // give whatever follows the camera time to settle. The frame that is read should come from
        // this stage.
        camera->node().SetLocalPosition(stage.position);
        camera->orthographicSize = stage.size;
        game.Seconds(ShippedGame::kDt);
        engine::PixelImage image;
        // A failed read returns its own message alone and drops the problems gathered so far.
        if (!game.ReadFrame(image, error)) return {"reading a frame: " + error};
        int bare = 0;
        int firstRow = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const engine::Color c = image.At(x, y);
                // The 0.05 tolerance absorbs rounding in the stored colours. A marker pixel mixed
                // with a tenth of black has a red of 0.9 and already counts as scenery.
                if (c.r > 0.95f && c.g < 0.05f && c.b > 0.95f) {
                    ++bare;
                    // Rows are scanned upwards from 0, so this keeps the smallest row index with a
                    // bare pixel; -1 means none yet.
                    if (firstRow < 0) firstRow = y;
                }
            }
        }
        // A single bare pixel is enough for a report.
        if (bare > 0) {
            problems.push_back(stage.name + ": " + std::to_string(bare) + " of " + std::to_string(image.width * image.height) +
                               " pixels show no scenery (from row " + std::to_string(firstRow) + " of " +
                               std::to_string(image.height) + ")");
        }
    }
    return problems;
}

}  // namespace testing_support

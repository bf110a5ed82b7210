/*
 * Validates one level template by building it in the given world and playing releases on it,
 * besides reading its fields. CheckLevelTemplate walks the chain of LevelMake pairs from the root.
 * For each pair a DefinitionCheck tests the fields first and then, if the right side and its
 * answer are sound, drives the level's own OnDragOver and compares the outcome with JudgeByRule.
 * Characters and jams are checked once per template, after the chain. Faults go through a
 * FaultList into the shared report, and most of them do not stop the checking, so one run can show
 * several problems.
 */
#include "app/tools/LevelCheck.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <optional>

#include "animation/OverlongJam.h"
#include "animation/SpineController.h"
#include "app/tools/FairnessCheck.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "level/LevelMake.h"
#include "level/LevelOutcomeSink.h"
#include "ui/UISimple.h"

namespace app {

namespace {

// Half the width of the narrowest success band a player can still hit, as a fraction of the bar
// (about one canvas unit either side on a bar some 600 units long).
constexpr float kNarrowestBand = 0.0015f;

// Seven significant digits keep close values apart in a message while 0.1 still prints as 0.1. The
// longest result, with sign, point and exponent, fits well inside the buffer.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// A value with no entry in the enum's description falls back to its number, so a fault line can
// still name it.
std::string KindName(quorvin::TransType type) {
    const engine::EnumEntry* entry = quorvin::DescribeEnum(type).ByValue(static_cast<int>(type));
    return entry != nullptr ? std::string(entry->name) : std::to_string(static_cast<int>(type));
}

// Gives "Level_1" for the root itself and "Level_1/" plus the relative path for a node below it.
// The nodes are compared by address, since a child may share the root's name.
std::string NodePath(const engine::Node& node, const engine::Node& root) {
    return &node == &root ? root.name() : root.name() + "/" + node.PathFrom(root);
}

// What the release judgement decided, as the game flow would receive it.
struct Verdict {
    bool success = false;
    int percent = 0;
    bool ofRight = false;
    // The side is ignored between two successes, while two failures must agree on it as well as on
    // the percentage.
    [[nodiscard]] bool operator==(const Verdict& o) const {
        return success == o.success && percent == o.percent && (success || ofRight == o.ofRight);
    }
    [[nodiscard]] std::string Describe() const {
        if (success) return "a success (" + std::to_string(percent) + ")";
        return std::string("a failure (") + std::to_string(percent) + (ofRight ? ", right option)" : ", wrong option)");
    }
};

// Takes the game flow's place during a release and keeps what it is told. An empty verdict means
// the level reported no outcome; a second report would replace the first.
class VerdictRecorder final : public quorvin::LevelOutcomeSink {
public:
    void OptionSuccess(int percent) override { verdict = Verdict{true, percent, true}; }
    void OptionFailed(int percent, bool isFailOfRight) override { verdict = Verdict{false, percent, isFailOfRight}; }
    [[nodiscard]] engine::Material FlashMaterial() const override { return {}; }
    std::optional<Verdict> verdict;
};

// The judging rule, written out independently of the level: the deviation from the answer as a
// fraction of the distance from the start to the answer, in 32-bit floats, against the tolerance.
Verdict JudgeByRule(const quorvin::LevelMake& m, float bar) {
    // With min 0, distance 100, start 0 and answer 50, bar 0.25 gives v = 25 and a deviation of 25
    // / 50 = 0.5. Under a tolerance of 0.1 that is a failure at 100 - 50 = 50 percent.
    const float v = m.transValue_right_min + m.transDistance_right * bar;
    // Needs an answer that differs from the start, which CheckAnswer has established before this
    // is called.
    const float deviation = std::fabs(v - m.transValue_right_success) /
                            std::fabs(m.transValue_right_success - m.transValue_right_init);
    if (deviation <= m.offset_right) return Verdict{true, 100, true};
    // The cast drops the fraction, so a deviation of 0.309 scores 70. Nothing is clamped: a
    // release further from the answer than the start was, say a deviation of 1.5, scores -50.
    return Verdict{false, 100 - static_cast<int>(deviation * 100.0f), true};
}

// Plays one release on the real level and returns what it reported, or nullopt if it reported
// nothing. isCurrentOptionRight ends up true whatever it held before, so a wrong-side release does
// not colour a later check.
std::optional<Verdict> Release(quorvin::LevelMake& m, bool rightOption, float bar) {
    VerdictRecorder recorder;
    // Declared after the recorder and so destroyed before it; the sink it was given is still alive
    // at that point.
    quorvin::ScopedOutcomeSink scoped(recorder);
    m.isCurrentOptionRight = rightOption;
    m.OnDragOver(bar);
    m.isCurrentOptionRight = true;
    return recorder.verdict;
}

// One side's fields under common names, so that CheckOption is written once for both sides. The
// sprite lists are references into the LevelMake, which therefore has to outlive the Option.
struct Option {
    const char* side;  // "right" or "wrong"
    quorvin::TransType type;
    const quorvin::LevelMake::SpriteList& main;
    quorvin::TransOtherType otherType;
    const quorvin::LevelMake::SpriteList& other;
    float min;
    float max;
    float init;
};

// Holds the level and the fault list by reference for one Run. The const methods can still change
// the level through that reference: CheckSolvable initialises it and plays releases on it.
class DefinitionCheck {
public:
    DefinitionCheck(quorvin::LevelMake& m, const engine::Node& root, const FaultList& faults)
        : m_(m), prefix_(NodePath(m.node(), root) + ": LevelMake."), faults_(faults) {}

    // The field checks go first because the release checks divide by differences that they prove
    // to be non-zero.
    void Run() {
        const bool rightOk = CheckOption(Option{"right", m_.transType_right, m_.sp_trans_rightList,
                                                m_.transType_right_OtherType, m_.sp_trans_right_otherList,
                                                m_.transValue_right_min, m_.transValue_right_max, m_.transValue_right_init});
        const bool wrongOk = CheckOption(Option{"wrong", m_.transType_wrong, m_.sp_trans_wrongList,
                                                m_.transType_wrong_OtherType, m_.sp_trans_wrong_otherList,
                                                m_.transValue_wrong_min, m_.transValue_wrong_max, m_.transValue_wrong_init});
        const bool answerOk = CheckAnswer();
        CheckPairs();
        // A broken wrong side does not prevent this: wrongOk is handed on, and the right answer is
        // still worth testing without it.
        if (rightOk && answerOk) CheckSolvable(wrongOk);
        if (rightOk && answerOk) CheckFairness(m_, prefix_, faults_);
    }

private:
    void Fault(const std::string& field, const std::string& problem) const { faults_.Add(prefix_ + field, problem); }

    // Returns false for faults that rule out the release checks: a kind that drives nothing, a
    // missing main sprite or an empty range. A sprite drawn Simple, an empty entry in the other
    // list or a start outside the range is reported too, but leaves the result true.
    bool CheckOption(const Option& o) const {
        const std::string side = o.side;
        bool ok = true;
        if (!quorvin::IsActingKind(o.type)) {
            Fault("transType_" + side, KindName(o.type) + " gives the bar nothing to drive, so the " + side +
                                           " option cannot be played");
            ok = false;
        }
        const std::string mainName = "sp_trans_" + side + "List";
        // Asked of acting kinds only, so a kind that drives nothing gets the fault above and not a
        // second one about its list.
        if (quorvin::IsActingKind(o.type) && o.main.empty()) {
            Fault(mainName, "empty: a " + KindName(o.type) + " option needs at least one main sprite");
            ok = false;
        }
        // Goes on after a bad entry, so that each gets its own fault with its index, as in
        // "sp_trans_rightList[2]".
        for (std::size_t i = 0; i < o.main.size(); ++i) {
            if (o.main[i] == nullptr) {
                Fault(mainName + "[" + std::to_string(i) + "]", "empty entry");
                ok = false;
            } else if ((o.type == quorvin::TransType::SliceLengthWidth || o.type == quorvin::TransType::SliceLengthHeight) &&
                       o.main[i]->drawMode() == engine::SpriteDrawMode::Simple) {
                Fault(mainName + "[" + std::to_string(i) + "]",
                      "'" + o.main[i]->node().name() + "' is drawn Simple; a slice kind needs a Sliced or Tiled sprite");
            }
        }
        const std::string otherName = "sp_trans_" + side + "_otherList";
        for (std::size_t i = 0; i < o.other.size(); ++i) {
            if (o.other[i] == nullptr) {
                Fault(otherName + "[" + std::to_string(i) + "]", "empty entry");
            } else if (o.otherType == quorvin::TransOtherType::SliceLengthHeight &&
                       o.other[i]->drawMode() == engine::SpriteDrawMode::Simple) {
                Fault(otherName + "[" + std::to_string(i) + "]",
                      "'" + o.other[i]->node().name() + "' is drawn Simple; SliceLengthHeight needs a Sliced or Tiled sprite");
            }
        }
        // A range may run downwards, with max below min; only equality is a fault. The start is
        // compared with the range only when there is one.
        if (o.max == o.min) {
            Fault("transValue_" + side + "_max", "equals transValue_" + side + "_min (" + Number(o.min) +
                                                     "): the bar covers no range");
            ok = false;
        } else if (!Inside(o.init, o.min, o.max)) {
            Fault("transValue_" + side + "_init", Number(o.init) + " lies outside the bar's range " + Number(o.min) +
                                                      ".." + Number(o.max));
        }
        return ok;
    }

    // The tests do not depend on one another's result, so a definition broken in several ways gets
    // a fault for each.
    bool CheckAnswer() const {
        bool ok = true;
        // The deviation is a fraction of the distance from start to answer, which would be zero
        // here.
        if (m_.transValue_right_success == m_.transValue_right_init) {
            Fault("transValue_right_success", "equals transValue_right_init (" + Number(m_.transValue_right_init) +
                                                  "): no release can be judged");
            ok = false;
        }
        // An empty range is passed over, as CheckOption has already reported it for the right
        // side.
        if (m_.transValue_right_max != m_.transValue_right_min &&
            !Inside(m_.transValue_right_success, m_.transValue_right_min, m_.transValue_right_max)) {
            Fault("transValue_right_success", Number(m_.transValue_right_success) + " lies outside the bar's range " +
                                                  Number(m_.transValue_right_min) + ".." + Number(m_.transValue_right_max));
            ok = false;
        }
        // Written as a negated comparison so that NaN is a fault as well, since it fails `>=`.
        // Zero passes here and is left to the band width test in CheckSolvable.
        if (!(m_.offset_right >= 0.0f)) {
            Fault("offset_right", Number(m_.offset_right) + " is negative: nothing could succeed");
            ok = false;
        }
        return ok;
    }

    // Returns nothing, because these faults do not hold back the release checks.
    void CheckPairs() const {
        // The two null tests differ when exactly one character is missing, and the fault names
        // that one.
        if ((m_.spineControl_right == nullptr) != (m_.spineControl_wrong == nullptr)) {
            Fault(m_.spineControl_right == nullptr ? "spineControl_right" : "spineControl_wrong",
                  "not set while the other side's character is: both or neither");
        }
        // Works one way only: a right shadow control without a wrong one is accepted.
        if (m_.shadowControl_wrong != nullptr && m_.shadowControl_right == nullptr) {
            Fault("shadowControl_right", "not set while shadowControl_wrong is");
        }
        struct FlagObject {
            bool flag;
            bool present;
            const char* flagName;
            const char* objectName;
        };
        // Each row ties a flag to the object it needs. An object that is set while its flag is off
        // passes. Two rows share spineControl_other, so with both flags on and no object it is
        // reported twice, once per flag.
        const FlagObject pairs[] = {
            {m_.isNeedChangeShadow_right, m_.sp_shadow_right != nullptr, "isNeedChangeShadow_right", "sp_shadow_right"},
            {m_.isNeedChangeShadow_wrong, m_.sp_shadow_wrong != nullptr, "isNeedChangeShadow_wrong", "sp_shadow_wrong"},
            {m_.isNeedShowRightTarget, m_.sp_rightTarget != nullptr, "isNeedShowRightTarget", "sp_rightTarget"},
            {m_.isNeedShowWrongTarget, m_.sp_WrongTarget != nullptr, "isNeedShowWrongTarget", "sp_WrongTarget"},
            {m_.isNeedPlayOtherAni_right, m_.spineControl_other != nullptr, "isNeedPlayOtherAni_right", "spineControl_other"},
            {m_.isNeedPlayOtherAni_wrong, m_.spineControl_other != nullptr, "isNeedPlayOtherAni_wrong", "spineControl_other"},
            {m_.isGoOnOtherTwoSelect, m_.theNextLevelMake != nullptr, "isGoOnOtherTwoSelect", "theNextLevelMake"},
        };
        for (const FlagObject& p : pairs) {
            if (p.flag && !p.present) Fault(p.objectName, std::string("not set while ") + p.flagName + " is true");
        }
        // Option items are numbered 2 * group and 2 * group + 1, so group -1 would ask for items
        // -2 and -1.
        if (m_.currentLevelMakeSelectGroup < 0) {
            Fault("currentLevelMakeSelectGroup", std::to_string(m_.currentLevelMakeSelectGroup) + " is negative");
        }
    }

    // The answer must succeed when released through the level's own judgement, and a release at either
    // edge of the tolerance (inside the bar) must be judged as the rule says.
    void CheckSolvable(bool wrongOk) const {
        // Comes before the first release and before transDistance_right is read, so that the
        // checks work on an initialised level.
        m_.InitLevelShow();
        // The inverse of the first step in JudgeByRule: with min 0 and distance 100, an answer of
        // 50 lies at bar 0.5.
        const float answer = (m_.transValue_right_success - m_.transValue_right_min) / m_.transDistance_right;
        const std::optional<Verdict> atAnswer = Release(m_, true, answer);
        // Ends the method here, since results at the edges say little about a level whose answer
        // itself fails.
        if (!atAnswer || !atAnswer->success) {
            Fault("transValue_right_success", "a release at the answer (bar " + Number(answer) + ") is judged " +
                                                  (atAnswer ? atAnswer->Describe() : std::string("nothing")) +
                                                  ": the level cannot be solved");
            return;
        }
        const float span = std::fabs(m_.transValue_right_success - m_.transValue_right_init);
        // A finger moves the handle by whole canvas units or so: a band narrower than that cannot be hit.
        const float halfBand = m_.offset_right * span / std::fabs(m_.transDistance_right);
        // With a span of 50 and a distance of 100, a tolerance of 0.1 gives a half band of 0.05
        // and passes. A tolerance of 0.002 gives 0.001, below the limit, and the message states
        // the full width, 0.002.
        if (halfBand < kNarrowestBand) {
            Fault("offset_right", Number(m_.offset_right) + " leaves a band of " + Number(2.0f * halfBand) +
                                      " of the bar around the answer: too narrow for a finger");
        }
        // For answer 50, span 50 and tolerance 0.1 the edges are 45 and 55.
        for (const float direction : {-1.0f, 1.0f}) {
            const float edge = m_.transValue_right_success + direction * m_.offset_right * span;
            // An edge beyond the end of the bar cannot be released at, so it is skipped and not
            // clamped.
            if (!Inside(edge, m_.transValue_right_min, m_.transValue_right_max)) continue;
            const float bar = (edge - m_.transValue_right_min) / m_.transDistance_right;
            const std::optional<Verdict> judged = Release(m_, true, bar);
            // Uses the same float as the real release. Rounding may put the edge just inside or
            // just outside the tolerance, so either verdict is accepted as long as both
            // calculations agree.
            const Verdict expected = JudgeByRule(m_, bar);
            if (!judged || !(*judged == expected)) {
                Fault("offset_right", "a release at the tolerance's edge (value " + Number(edge) + ") is judged " +
                                          (judged ? judged->Describe() : std::string("nothing")) + ", the rule says " +
                                          expected.Describe());
            }
        }
        if (!wrongOk) return;
        // Releases the wrong option at the bar position that solves the right one, so a level that
        // ignored the chosen side would show a success here.
        const std::optional<Verdict> wrong = Release(m_, false, answer);
        if (!wrong || !(*wrong == Verdict{false, 0, false})) {
            Fault("transType_wrong", "choosing the wrong option is judged " +
                                         (wrong ? wrong->Describe() : std::string("nothing")) + ", not a failure (0)");
        }
    }

    // Takes its bounds in either order, as ranges may descend. Both ends count as inside, and NaN
    // does not.
    static bool Inside(float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); }

    quorvin::LevelMake& m_;
    std::string prefix_;
    const FaultList& faults_;
};

// Every animation a character names must be in the skeleton it plays on.
void CheckCharacters(const engine::Node& root, const FaultList& faults) {
    for (auto* character : root.GetComponentsInChildren<quorvin::SpineController>(true)) {
        const std::string path = NodePath(character->node(), root);
        const auto* skeleton = character->node().GetComponent<engine::SkeletonAnimation>();
        if (skeleton == nullptr || skeleton->skeletonData.get() == nullptr) {
            faults.Add(path + ": SkeletonAnimation.skeletonData", "the character has no skeleton to play on");
            continue;
        }
        const engine::SkeletonData& data = *skeleton->skeletonData.get();
        engine::FieldList fields;
        character->Fields(fields);
        for (const engine::Field& field : fields.fields()) {
            // Names are found through the field description: a String field starting with "ani_"
            // is covered as soon as Fields lists it, and one named otherwise is passed over.
            if (field.kind != engine::FieldKind::String || field.name.substr(0, 4) != "ani_") continue;
            const auto& name = *static_cast<const std::string*>(field.ptr);
            // An empty name means no animation was chosen and is no fault.
            if (!name.empty() && data.FindAnimation(name) == nullptr) {
                faults.Add(path + ": SpineController." + std::string(field.name),
                           "animation '" + name + "' is not in " + skeleton->skeletonData.path);
            }
        }
    }
    // This second pass also reaches skeletons without a SpineController and tests the animation
    // set on the skeleton itself. One without data is skipped.
    for (auto* skeleton : root.GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
        const engine::SkeletonData* data = skeleton->skeletonData.get();
        if (data != nullptr && !skeleton->animationName.empty() && data->FindAnimation(skeleton->animationName) == nullptr) {
            faults.Add(NodePath(skeleton->node(), root) + ": SkeletonAnimation.animationName",
                       "animation '" + skeleton->animationName + "' is not in " + skeleton->skeletonData.path);
        }
    }
}

// Every jam that measures a pair's right item is checked against that pair's success band.
void CheckJams(const engine::Node& root, quorvin::LevelMake* first, const FaultList& faults) {
    for (auto* jam : root.GetComponentsInChildren<quorvin::OverlongJam>(true)) {
        // Started afresh for each jam; it ends the walk if the chain loops back.
        std::set<const quorvin::LevelMake*> seen;
        for (quorvin::LevelMake* m = first; m != nullptr && seen.insert(m).second; m = m->theNextLevelMake) {
            const auto& items = m->sp_trans_rightList;
            // A jam belongs to the first pair in the chain whose right list holds the sprite it
            // measures. One that matches no pair is left unchecked.
            if (std::find(items.begin(), items.end(), jam->sp_length) == items.end()) continue;
            CheckJamFit(*jam, *m, NodePath(jam->node(), root) + ": OverlongJam.", faults);
            break;
        }
    }
}

// The item is counted before it is loaded, so the total includes missing ones. Its instance stays
// in the world until CheckLevelTemplate clears it.
void CheckOptionItem(const std::string& name, engine::World& world, ValidationReport& report) {
    const std::string path = "Prefab/Select/" + name;
    const FaultList faults(path + ".json", report.faults);
    ++report.optionItems;
    std::string error;
    const auto item = engine::Resources::Load<engine::Template>(path, error);
    if (!item) {
        faults.AddMessage(error.empty() ? "missing" : error);
        return;
    }
    engine::Result<engine::Node*> made = engine::Instantiate(*item, world);
    if (!made) {
        faults.AddMessage(made.error());
        return;
    }
    // A root named otherwise than its file is an authoring slip: the log and dumps would name another item.
    if (made.value()->name() != name) {
        faults.Add(made.value()->name(), "the root is named '" + made.value()->name() + "'; the file makes it " + name);
    }
}

}  // namespace

// Const although the report grows: it appends to the vector it refers to, which must outlive the
// list.
void FaultList::Add(std::string field, std::string problem) const {
    out_.push_back(ContentFault{file_, std::move(field), std::move(problem)});
}

// Strips a leading file name so that the fault line does not carry it twice: for file "a.json",
// "a.json: bad value" becomes "bad value". A message shorter than the prefix simply compares
// unequal and is kept whole.
void FaultList::AddMessage(const std::string& message) const {
    const std::string prefix = file_ + ": ";
    Add("", message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message);
}

void CheckLevelTemplate(int levelNumber, engine::World& world, ValidationReport& report,
                        std::set<std::string>& itemsUsed) {
    const std::string path = "Prefab/Level/" + quorvin::GameManager::LevelTemplateName(levelNumber);
    const FaultList faults(path + ".json", report.faults);
    ++report.templates;
    std::string error;
    const auto level = engine::Resources::Load<engine::Template>(path, error);
    if (!level) {
        faults.AddMessage(error.empty() ? "missing" : error);
        return;
    }
    engine::Result<engine::Node*> made = engine::Instantiate(*level, world);
    if (!made) {
        faults.AddMessage(made.error());
        return;
    }
    engine::Node& root = *made.value();
    const std::string expectedName = quorvin::GameManager::LevelTemplateName(levelNumber);
    if (root.name() != expectedName) {
        faults.Add(root.name(), "the root is named '" + root.name() + "'; the file makes it " + expectedName);
    }
    // Without a LevelMake the chain and the jams are skipped, but the characters are still
    // checked.
    auto* first = root.GetComponent<quorvin::LevelMake>();
    if (first == nullptr) {
        faults.Add(root.name(), "the root carries no LevelMake");
    }
    std::set<const quorvin::LevelMake*> seen;
    for (quorvin::LevelMake* m = first; m != nullptr; m = m->theNextLevelMake) {
        // The insertion fails on a pair already visited; without this test a looping chain would
        // never end.
        if (!seen.insert(m).second) {
            faults.Add(NodePath(m->node(), root) + ": LevelMake.theNextLevelMake", "the chain of pairs loops back");
            break;
        }
        DefinitionCheck(*m, root, faults).Run();
        const int group = m->currentLevelMakeSelectGroup;
        // Group 0 offers items 0 and 1, group 1 offers items 2 and 3.
        for (const int index : {2 * group, 2 * group + 1}) {
            const std::string name = quorvin::UISimple::OptionItemName(levelNumber, index);
            // The set belongs to the caller, so an item whose name is already in it, even from an
            // earlier call, is not checked again.
            if (itemsUsed.insert(name).second) CheckOptionItem(name, world, report);
        }
        // A next pair counts only while this flag is set, even if theNextLevelMake points to one.
        if (!m->isGoOnOtherTwoSelect) break;
    }
    CheckCharacters(root, faults);
    if (first != nullptr) CheckJams(root, first, faults);
    // Kept until last, because `root` and `first` refer to nodes that are destroyed here.
    world.DestroyAll();
    world.Step(1.0f / 60.0f);
}

}  // namespace app

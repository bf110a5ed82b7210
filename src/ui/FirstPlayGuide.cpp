#include "ui/FirstPlayGuide.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UISimple.h"
#include "ui/UiBuild.h"

namespace quorvin {

namespace {

namespace ub = ui_build;
using engine::Color;
using engine::SpriteShape;
using engine::Vec2;

constexpr Color kSkin{1.0f, 0.86f, 0.74f, 1.0f};
constexpr Color kInk{0.12f, 0.17f, 0.28f, 1.0f};
constexpr Color kRipple{1.0f, 1.0f, 1.0f, 0.8f};
constexpr float kTapPeriod = 1.3f;   // one tap of the hand
constexpr float kDragPeriod = 2.6f;  // one sweep along the bar and back
// Where the hand rests between taps, from the fingertip's target.
constexpr Vec2 kRestOffset{70.0f, 110.0f};
constexpr float kItemLift = 40.0f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A point on a node's rectangle in its canvas's units (y down): `along` its width, at mid-height.
Vec2 CanvasPoint(const engine::Node& node, float along = 0.5f) {
    return engine::Canvas::PointOn(node, Vec2(along, 0.5f)).value_or(Vec2(0.0f));
}

}  // namespace

void FirstPlayGuide::Fields(engine::FieldList& f) {
    f.Add("startBtn", startBtn);
    f.Add("select_0", select_0);
    f.Add("select_1", select_1);
    f.Add("dragBar", dragBar);
}

void FirstPlayGuide::Start() {
    GameData* store = GameData::Instance();
    if (store == nullptr) {
        phase_ = Phase::Done;
        return;
    }
    store->AnalysisFirstPlayGameData();
    if (store->IsFirstPlayGame() != 0) {
        phase_ = Phase::Done;
        return;
    }
    // A player who is past level 1 already (saved before the guide existed) needs no guide.
    if (store->LevelID() > 1) {
        Finish();
        return;
    }
    subscription_ = store->GameDataChangeEvent.Subscribe([this](GameDataType type) { HandleGameDataChangeEvent(type); });
    Build();
}

void FirstPlayGuide::OnDestroy() {
    subscription_ = Subscription();
    overlay_ = nullptr;
    hand_ = nullptr;
}

void FirstPlayGuide::HandleGameDataChangeEvent(GameDataType type) {
    if (type != GameDataType::Level) return;
    const GameData* store = GameData::Instance();
    if (store != nullptr && store->LevelID() > 1) Finish();
}

void FirstPlayGuide::Finish() {
    phase_ = Phase::Done;
    subscription_ = Subscription();
    if (GameData* store = GameData::Instance()) store->SetIsFirstPlayGame(1);
    if (overlay_ != nullptr) world().Destroy(*overlay_);
    overlay_ = nullptr;
    hand_ = nullptr;
}

void FirstPlayGuide::Build() {
    engine::Canvas* canvas = engine::Canvas::Of(node());
    if (canvas == nullptr) {
        engine::Log::Error(node().name() + ": FirstPlayGuide: not under a canvas; no guide");
        phase_ = Phase::Done;
        return;
    }
    overlay_ = &ub::OverlayCanvas(canvas->node(), "GuideLayer", canvas->sortingOrder + kSortingOffset);

    // The ripple where the finger taps.
    ripple_ = &ub::Element(*overlay_, "GuideRipple", ub::Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {120.0f, 120.0f}));
    rippleImage_ = &ub::AddImage(*ripple_, kRipple, SpriteShape::Circle, false);

    // The hand: its node's origin is the fingertip; it leans a little, as a right hand does.
    hand_ = &ub::Element(*overlay_, kHandName, ub::Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}));
    hand_->SetLocalEulerAngles({0.0f, 0.0f, -28.0f});
    const struct {
        const char* name;
        Vec2 at;
        Vec2 size;
        SpriteShape shape;
        Color color;
    } parts[] = {
        {"FingerEdge", {0.0f, 62.0f}, {52.0f, 132.0f}, SpriteShape::Capsule, kInk},
        {"PalmEdge", {14.0f, 150.0f}, {128.0f, 120.0f}, SpriteShape::RoundedRect, kInk},
        {"Finger", {0.0f, 62.0f}, {38.0f, 118.0f}, SpriteShape::Capsule, kSkin},
        {"Palm", {14.0f, 150.0f}, {114.0f, 106.0f}, SpriteShape::RoundedRect, kSkin},
        {"Nail", {0.0f, 20.0f}, {20.0f, 22.0f}, SpriteShape::Ellipse, Color{1.0f, 0.95f, 0.92f, 1.0f}},
    };
    for (const auto& part : parts) {
        engine::Node& n = ub::Element(*hand_, part.name, ub::Pinned({0.5f, 0.5f}, part.at, part.size));
        ub::AddImage(n, part.color, part.shape, false).cornerRadius = 40.0f;
    }
    overlay_->SetActive(false);
}

FirstPlayGuide::Phase FirstPlayGuide::CurrentPhase() const {
    if (startBtn != nullptr && startBtn->activeInHierarchy()) return Phase::Start;
    if (dragBar != nullptr && dragBar->activeInHierarchy()) return Phase::Drag;
    // The items are offered: both slots grown and filled.
    if (select_0 != nullptr && select_1 != nullptr && select_0->activeInHierarchy() && select_0->childCount() > 0 &&
        select_1->childCount() > 0 && select_0->localScale().x > 0.9f) {
        return Phase::Select;
    }
    return Phase::Hidden;
}

void FirstPlayGuide::Update(float dt) {
    if (phase_ == Phase::Done || overlay_ == nullptr) return;
    const Phase now = CurrentPhase();
    if (now != phase_) {
        phase_ = now;
        phaseTime_ = 0.0f;
    } else {
        phaseTime_ += dt;
    }
    overlay_->SetActive(phase_ != Phase::Hidden);

    switch (phase_) {
        case Phase::Start:
        case Phase::Select: {
            const int tap = static_cast<int>(phaseTime_ / kTapPeriod);
            const float p = std::fmod(phaseTime_, kTapPeriod) / kTapPeriod;
            // Item taps alternate between the two slots, so neither is singled out; once a hint has
            // shown the right one, only that one can be chosen.
            const engine::Node* target = phase_ == Phase::Start ? startBtn : (tap % 2 == 0 ? select_0 : select_1);
            const UISimple* hud = UISimple::Instance();
            if (phase_ == Phase::Select && hud != nullptr && hud->isCurrentInTipState) {
                target = hud->currentSlectIsBaseOrder ? select_0 : select_1;
            }
            // On an item, a little above its middle, so the hand leaves the item's name readable.
            const Vec2 goal = CanvasPoint(*target) - Vec2(0.0f, phase_ == Phase::Select ? kItemLift : 0.0f);
            const float in = Smooth(p / 0.35f);
            const float out = Smooth((p - 0.7f) / 0.3f);
            const Vec2 tip = goal + kRestOffset * (1.0f - in + out);
            const float press = p > 0.35f && p < 0.6f ? 1.0f : 0.0f;
            Show(tip, press, p > 0.4f ? (p - 0.4f) / 0.6f : -1.0f);
            break;
        }
        case Phase::Drag: {
            const float p = std::fmod(phaseTime_, kDragPeriod) / kDragPeriod;
            // Along the whole bar and back, pressed all the way: the whole range, no value in it.
            const float along = p < 0.5f ? Smooth(p / 0.5f) : 1.0f - Smooth((p - 0.5f) / 0.5f);
            Show(CanvasPoint(*dragBar, 0.06f + 0.88f * along), 1.0f, -1.0f);
            break;
        }
        case Phase::Hidden:
        case Phase::Done: break;
    }
}

void FirstPlayGuide::Show(Vec2 tip, float press, float ripple) {
    fingertip_ = tip;
    hand_->GetComponent<engine::RectTransform>()->SetAnchoredPosition(tip);
    const float scale = 1.0f - 0.12f * press;
    hand_->SetLocalScale({scale, scale, 1.0f});
    ripple_->SetActive(ripple >= 0.0f);
    if (ripple >= 0.0f) {
        ripple_->GetComponent<engine::RectTransform>()->SetAnchoredPosition(tip);
        const float grow = 0.4f + 1.2f * ripple;
        ripple_->SetLocalScale({grow, grow, 1.0f});
        rippleImage_->color.a = kRipple.a * (1.0f - ripple);
    }
}

}  // namespace quorvin

/*
 * Builds a panel of switches in code, once, and afterwards just shows or hides it. Start and Open
 * both go through Build, which returns at once when the panel exists; Open then lets Refresh bring
 * the switches up to date before the panel appears. A tap on a track runs Toggle, which writes the
 * negated value to GameData and calls Refresh, so the switches are drawn from the store and no
 * copy of their state is kept here. AddSwitchRow records the track and knob of its row in
 * switches_, where Refresh finds them.
 */
#include "ui/SettingsPanel.h"

#include "data/AudioManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace quorvin {

namespace {

using engine::Color;
using engine::SpriteShape;
using engine::Vec2;
namespace ub = ui_build;

constexpr Color kShade{0.05f, 0.07f, 0.12f, 0.55f};
constexpr Color kCard{1.0f, 0.98f, 0.95f, 1.0f};
constexpr Color kInk{0.12f, 0.17f, 0.28f, 1.0f};
constexpr Color kRowLine{0.12f, 0.17f, 0.28f, 0.08f};
constexpr Color kOn{0.30f, 0.78f, 0.42f, 1.0f};
constexpr Color kOff{0.76f, 0.78f, 0.83f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCloseColor{1.0f, 0.42f, 0.10f, 1.0f};

constexpr Vec2 kCardSize{820.0f, 830.0f};
constexpr Vec2 kTrackSize{230.0f, 132.0f};
constexpr float kKnobSize = 112.0f;
// Half the difference between track length and height: (230 - 132) * 0.5 = 49. At 49 off centre
// the knob's edge is at 49 + 56 = 105 of the track's 115, which leaves the same gap of 10 as above
// and below it.
constexpr float kKnobTravel = (kTrackSize.x - kTrackSize.y) * 0.5f;

}  // namespace

void SettingsPanel::Start() { Build(); }

void SettingsPanel::OnDestroy() {
    panel_ = nullptr;
    card_ = nullptr;
}

void SettingsPanel::OnPointerClick(const engine::PointerEvent& /*event*/) { Open(); }

// Reads the panel's own active flag, so a panel left open under a hidden canvas still counts as
// open.
bool SettingsPanel::isOpen() const { return panel_ != nullptr && panel_->activeSelf(); }

void SettingsPanel::Open() {
    // Normally does nothing, as Start has built the panel; it tries again if the button had no
    // canvas then.
    Build();
    if (panel_ == nullptr) return;
    // Refresh comes before SetActive so that the panel never shows switch positions from its last
    // opening.
    Refresh();
    panel_->SetActive(true);
}

void SettingsPanel::Close() {
    if (panel_ != nullptr) panel_->SetActive(false);
}

void SettingsPanel::Build() {
    if (panel_ != nullptr) return;
    engine::Canvas* canvas = engine::Canvas::Of(node());
    if (canvas == nullptr) {
        engine::Log::Error(node().name() + ": SettingsPanel: the button is not under a canvas; no panel");
        return;
    }
    // The offset is relative to the button's canvas: with a sorting order of 5 there, the panel
    // gets 105.
    panel_ = &ub::OverlayCanvas(canvas->node(), kPanelName, canvas->sortingOrder + kSortingOffset);
    panel_->SetActive(false);

    // The shade covers the whole view: presses never reach the HUD under it, and a tap on it closes.
    engine::Node& shade = ub::Element(*panel_, kShadeName, ub::Stretch());
    ub::AddImage(shade, kShade, SpriteShape::Rect, true);
    ub::AddButton(shade, [this](int) { Close(); }, false);

    card_ = &ub::Element(*panel_, "Settings_Card", ub::Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize));
    ub::AddImage(*card_, kCard, SpriteShape::RoundedRect, true).cornerRadius = 56.0f;
    // A tap on the card itself is not a tap outside.
    ub::AddButton(*card_, [](int) {}, false);
    ub::AddLabel(*card_, "Settings_Title", ub::Pinned({0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 120.0f}), "设置", 76,
                 kInk);

    // The last argument is the row's centre, measured down from the card's top edge. Rows are 150
    // high and 180 apart, which leaves 30 between them.
    AddSwitchRow(*card_, Switch::Music, "音乐", kMusicName, 320.0f);
    AddSwitchRow(*card_, Switch::Sound, "音效", kSoundName, 500.0f);
    AddSwitchRow(*card_, Switch::Shake, "震动", kShakeName, 680.0f);

    engine::Node& close = ub::Element(*card_, kCloseName, ub::Pinned({1.0f, 0.0f}, {-10.0f, 10.0f}, {144.0f, 144.0f}));
    ub::AddImage(close, kCloseColor, SpriteShape::Circle, true);
    ub::AddButton(close, [this](int) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect_Coomon(SoundEffects::Click);
        Close();
    });
    // Two bars turned by 45 and -45 degrees about the same centre make the cross.
    for (const float angle : {45.0f, -45.0f}) {
        engine::Node& stroke = ub::Element(close, "Stroke", ub::Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 16.0f}));
        ub::AddImage(stroke, kWhite, SpriteShape::RoundedRect, false).cornerRadius = 7.0f;
        stroke.SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}

// Builds one row and files its track and knob under the switch's enum value. The name goes to the
// track, the element that carries the button; the row gets it with "Row_" in front.
void SettingsPanel::AddSwitchRow(engine::Node& card, Switch which, const char* label, const char* name, float y) {
    engine::Node& row = ub::Element(card, std::string("Row_") + name, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f},
                                                                      {0.0f, y}, {-120.0f, 150.0f}});
    ub::AddImage(row, kRowLine, SpriteShape::RoundedRect, false).cornerRadius = 40.0f;
    engine::Text& text = ub::AddLabel(row, "Label", ub::Pinned({0.0f, 0.5f}, {50.0f, 0.0f}, {300.0f, 120.0f}), label,
                                      60, kInk);
    text.alignment = engine::TextAnchor::MiddleLeft;

    engine::Node& track = ub::Element(row, name, ub::Pinned({1.0f, 0.5f}, {-40.0f, 0.0f}, kTrackSize));
    auto& trackImage = ub::AddImage(track, kOff, SpriteShape::RoundedRect, true);
    // Half the height as radius turns the track's ends into half circles: 132 * 0.5 = 66.
    trackImage.cornerRadius = kTrackSize.y * 0.5f;
    ub::AddButton(track, [this, which](int) { Toggle(which); });
    engine::Node& knob = ub::Element(track, "Knob", ub::Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {kKnobSize, kKnobSize}));
    ub::AddImage(knob, kWhite, SpriteShape::Circle, false);
    // The enum values 0 to 2 index the three entries of switches_, so a new switch needs a larger
    // array too.
    switches_[static_cast<int>(which)] = {&trackImage, &knob};
}

bool SettingsPanel::Value(Switch which) {
    const GameData* store = GameData::Instance();
    // With no store, every switch reads as off.
    if (store == nullptr) return false;
    switch (which) {
        case Switch::Music: return store->IsCanPlayBgm();
        case Switch::Sound: return store->IsCanPlaySounEffect();
        case Switch::Shake: return store->IsCanShake();
    }
    return false;
}

void SettingsPanel::Toggle(Switch which) {
    GameData* store = GameData::Instance();
    if (store == nullptr) {
        engine::Log::Error("SettingsPanel: no game data store; the switch is not saved");
        return;
    }
    const bool on = !Value(which);
    switch (which) {
        case Switch::Music: store->SetIsCanPlayBgm(on); break;
        case Switch::Sound: store->SetIsCanPlaySounEffect(on); break;
        case Switch::Shake: store->SetIsCanShake(on); break;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect_Coomon(SoundEffects::Click);
        // Switching vibration on answers with one, where the device has it.
        if (which == Switch::Shake && on) audio->PlayShake(HapticTypes::Selection);
    }
    // Reads the value back from the store instead of using the one just computed, so the switch
    // shows what was really kept.
    Refresh();
}

void SettingsPanel::Refresh() {
    for (const Switch which : {Switch::Music, Switch::Sound, Switch::Shake}) {
        const SwitchView& view = switches_[static_cast<int>(which)];
        // Entries are empty until Build has run. Track and knob are set together, so testing the
        // track covers both.
        if (view.track == nullptr) continue;
        const bool on = Value(which);
        view.track->color = on ? kOn : kOff;
        view.knob->GetComponent<engine::RectTransform>()->SetAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0.0f});
    }
}

}  // namespace quorvin

#pragma once
// The settings panel behind the HUD's ☰ button: switches for music, sound effects and vibration,
// shown in their saved state and set through the game data store's own switch setters (so the
// "Music" record is saved and the audio follows through the change event). The close button or a
// tap outside the card closes it; while it is open it takes every press.
//
// Put it on the button's node, beside the Button that the HUD receives as index 1:
//   {"name": "SettingsBtn", "components": [{"type": "RectTransform", ...}, {"type": "Image", ...},
//     {"type": "Button", "target": "HUD", "index": 1}, {"type": "SettingsPanel"}]}
// The panel is built under the nearest canvas, in a canvas of its own drawn above it.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace quorvin {

class SettingsPanel : public engine::Component {
public:
    static constexpr const char* kTypeName = "SettingsPanel";
    // Element names, for scripted taps and the bot.
    static constexpr const char* kPanelName = "SettingsPanel";
    static constexpr const char* kShadeName = "Settings_Shade";
    static constexpr const char* kMusicName = "Settings_Music";
    static constexpr const char* kSoundName = "Settings_Sound";
    static constexpr const char* kShakeName = "Settings_Shake";
    static constexpr const char* kCloseName = "Settings_Close";
    // Above the canvas the button is on, under the ads (which sit far higher).
    static constexpr std::int32_t kSortingOffset = 100;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    void Open();
    void Close();
    [[nodiscard]] bool isOpen() const;
    // The panel's root, once built (null before).
    [[nodiscard]] engine::Node* panel() const { return panel_; }

protected:
    void Start() override;
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnDestroy() override;

private:
    enum class Switch { Music, Sound, Shake };
    struct SwitchView {
        engine::Image* track = nullptr;
        engine::Node* knob = nullptr;
    };

    void Build();
    void AddSwitchRow(engine::Node& card, Switch which, const char* label, const char* name, float y);
    void Toggle(Switch which);
    void Refresh();
    [[nodiscard]] static bool Value(Switch which);

    engine::Node* panel_ = nullptr;  // a child of the canvas node; goes with it
    engine::Node* card_ = nullptr;
    SwitchView switches_[3];
};

}  // namespace quorvin

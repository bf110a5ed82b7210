#pragma once
// The first-play guide: on a fresh install (the store's "FirstGame" record still 0) level 1 shows an
// animated hand that taps the start button, then taps each of the two items in turn (never the right
// one alone), then drags along the whole bar (never to the right value). Once the first level is
// completed the record is set and the guide never shows again.
//
// In the main scene, a child of the HUD canvas:
//   {"name": "Guide", "components": [{"type": "FirstPlayGuide", "startBtn": "HUD/StartBtn",
//     "select_0": "HUD/Select_0", "select_1": "HUD/Select_1", "dragBar": "HUD/DragBar"}]}
// It reads the HUD's state from what is on screen; it takes no press and changes nothing in play.
#include <cstdint>

#include "data/DataEvent.h"
#include "data/GameDataType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace quorvin {

class FirstPlayGuide : public engine::Component {
public:
    static constexpr const char* kTypeName = "FirstPlayGuide";
    static constexpr const char* kHandName = "GuideHand";
    // Above the HUD, under the settings panel.
    static constexpr std::int32_t kSortingOffset = 50;

    enum class Phase { Hidden, Start, Select, Drag, Done };

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::Node* startBtn = nullptr;
    engine::Node* select_0 = nullptr;
    engine::Node* select_1 = nullptr;
    engine::Node* dragBar = nullptr;

    [[nodiscard]] Phase phase() const { return phase_; }
    // The fingertip, in canvas units (1080 x 1920, y down).
    [[nodiscard]] engine::Vec2 fingertip() const { return fingertip_; }
    [[nodiscard]] engine::Node* hand() const { return hand_; }

protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Build();
    void Finish();
    void HandleGameDataChangeEvent(GameDataType type);
    [[nodiscard]] Phase CurrentPhase() const;
    void Show(engine::Vec2 tip, float press, float ripple);

    Subscription subscription_;
    Phase phase_ = Phase::Hidden;
    float phaseTime_ = 0.0f;
    engine::Vec2 fingertip_{0.0f};
    engine::Node* overlay_ = nullptr;
    engine::Node* hand_ = nullptr;
    engine::Node* ripple_ = nullptr;
    engine::Image* rippleImage_ = nullptr;
};

}  // namespace quorvin

/*
 * Dims one option slot at a time by remembering and scaling its graphics' alphas, and keeps one
 * reusable message node on the HUD. Both are held as plain pointers to nodes owned elsewhere, so
 * Forget has to run before those nodes are used again after the HUD goes.
 */
#include "ui/HintFeedback.h"

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace quorvin {

namespace ub = ui_build;

void HintFeedback::Dim(engine::Node& slot) {
    // Without this a second Dim would scale an already dimmed alpha: 0.8 becomes 0.28, then 0.098,
    // and 0.28 would be remembered as the original.
    Restore();
    std::vector<engine::Graphic*> graphics = slot.GetComponentsInChildren<engine::Graphic>(true);
    for (engine::Graphic* graphic : graphics) {
        dimmed_.emplace_back(graphic, graphic->color.a);
        graphic->color.a *= kDimmedAlpha;
    }
}

void HintFeedback::Restore() {
    for (const auto& [graphic, alpha] : dimmed_) graphic->color.a = alpha;
    dimmed_.clear();
}

void HintFeedback::ShowMessage(engine::Node& hud, const std::string& text) {
    if (message_ == nullptr) {
        // Low on the screen, over the items' row, where the player looks after closing the video.
        message_ = &ub::Element(hud, kMessageName, ub::Pinned({0.5f, 1.0f}, {0.0f, -720.0f}, {900.0f, 130.0f}));
        ub::AddImage(*message_, engine::Color{0.08f, 0.11f, 0.19f, 0.86f}, engine::SpriteShape::RoundedRect, false)
            .cornerRadius = 65.0f;
        ub::AddLabel(*message_, "Label", ub::Stretch(), "", 48, engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    // The label is looked up by position, so it must stay the message's first child.
    if (auto* label = message_->child(0)->GetComponent<engine::Text>()) label->SetText(text);
    message_->SetActive(true);
}

void HintFeedback::HideMessage() {
    if (message_ != nullptr) message_->SetActive(false);
}

// Drops the pointers without writing any alpha back, unlike Restore.
void HintFeedback::Forget() {
    dimmed_.clear();
    message_ = nullptr;
}

}  // namespace quorvin

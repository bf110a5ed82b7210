#pragma once
// What the HUD shows around a hint: the option slot that can no longer be chosen, dimmed, and a
// short message when a rewarded video was closed before its end (the hint needs the whole video).
// The HUD owns one; it restores the slot before its items are replaced.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace quorvin {

class HintFeedback {
public:
    static constexpr const char* kMessageName = "HintMessage";
    static constexpr const char* kEarlyCloseText = "需要看完整个视频才能获得提示";
    static constexpr float kDimmedAlpha = 0.35f;
    static constexpr float kMessageSeconds = 2.2f;

    // Every graphic of the slot and its item at kDimmedAlpha of its alpha, until Restore.
    void Dim(engine::Node& slot);
    void Restore();
    [[nodiscard]] bool dimmed() const { return !dimmed_.empty(); }

    // The message on `hud` (built there once, then reused); HideMessage takes it away.
    void ShowMessage(engine::Node& hud, const std::string& text);
    void HideMessage();
    [[nodiscard]] engine::Node* message() const { return message_; }
    // The HUD is going: forget its nodes.
    void Forget();

private:
    std::vector<std::pair<engine::Graphic*, float>> dimmed_;  // with the alpha it had
    engine::Node* message_ = nullptr;
};

}  // namespace quorvin

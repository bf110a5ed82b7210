/*
 * Turns the bridge's skip and close callbacks into one restartable timed sequence that shows and
 * then hides a message node, built on first use and reused after that.
 */
#include "ui/EarlyCloseNotice.h"

#include <string>

#include "bridge/CallBackType.h"
#include "bridge/GameBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace quorvin {

namespace ub = ui_build;

void EarlyCloseNotice::Start() {
    GameBridge* bridge = GameBridge::Instance();
    if (bridge == nullptr) {
        engine::Log::Warning(node().name() + ": EarlyCloseNotice: no GameBridge in the game; it never shows");
        return;
    }
    // The handler captures this, so OnDestroy has to unsubscribe.
    subscription_ = bridge->CallBackEvent.Subscribe(
        [this](CallBackType type, const std::string& /*info*/) { HandleCallBackEvent(type); });
}

void EarlyCloseNotice::OnDestroy() {
    subscription_.Unsubscribe();
    message_ = nullptr;
}

// Only a skip that follows the close cancels the message, since a close clears rewarded_.
void EarlyCloseNotice::HandleCallBackEvent(CallBackType type) {
    if (type == CallBackType::VedioSkip) {
        rewarded_ = true;
        telling_.Stop();
        Hide();
    } else if (type == CallBackType::VedioClosed) {
        rewarded_ = false;
        // Ends an earlier run so its Hide cannot cut the new message short: with closes at 0 s and
        // 1 s, the old Hide was due at 2.7 s, the new one at 3.7 s.
        telling_.Stop();
        telling_ = StartSequence(WaitThenTell());
    }
}

engine::Sequence EarlyCloseNotice::WaitThenTell() {
    co_await engine::Wait(kRewardGrace);
    if (rewarded_) co_return;
    Show();
    co_await engine::Wait(kMessageSeconds);
    Hide();
}

void EarlyCloseNotice::Show() {
    if (message_ == nullptr) {
        // Low on the screen, over the items' row, where the player looks after closing the video.
        message_ = &ub::Element(node(), kMessageName, ub::Pinned({0.5f, 1.0f}, {0.0f, -720.0f}, {900.0f, 130.0f}));
        ub::AddImage(*message_, engine::Color{0.08f, 0.11f, 0.19f, 0.86f}, engine::SpriteShape::RoundedRect, false)
            .cornerRadius = 65.0f;
        ub::AddLabel(*message_, "Label", ub::Stretch(), kText, 48, engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    message_->SetActive(true);
}

void EarlyCloseNotice::Hide() {
    // Null when a skip arrives before any message was built.
    if (message_ != nullptr) message_->SetActive(false);
}

}  // namespace quorvin

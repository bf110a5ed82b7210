#pragma once
// A short message when a rewarded video was closed before its end: the hint needs the whole video.
// It listens to the bridge's callbacks itself and draws on a canvas of its own, so the HUD stays
// exactly as it is; a reward that comes with the close (right after it) cancels the message.
//
// In the main scene, a root of its own above the HUD:
//   {"name": "HintNotice", "components": [{"type": "Canvas", "sortingOrder": 40}, {"type": "EarlyCloseNotice"}]}
#include "data/DataEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Node;
}

namespace quorvin {

enum class CallBackType;

class EarlyCloseNotice : public engine::Component {
public:
    static constexpr const char* kTypeName = "EarlyCloseNotice";
    static constexpr const char* kMessageName = "HintMessage";
    static constexpr const char* kText = "需要看完整个视频才能获得提示";
    // How long a reward may trail the close and still count as coming with it.
    static constexpr float kRewardGrace = 0.5f;
    static constexpr float kMessageSeconds = 2.2f;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    // The message node once built (null before the first early close).
    [[nodiscard]] engine::Node* message() const { return message_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleCallBackEvent(CallBackType type);
    engine::Sequence WaitThenTell();
    void Show();
    void Hide();

    Subscription subscription_;
    engine::SequenceHandle telling_;
    bool rewarded_ = false;
    engine::Node* message_ = nullptr;
};

}  // namespace quorvin

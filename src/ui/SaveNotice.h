#pragma once
// The unsaved-progress notice: while a change to the saved data has not reached the disk (a full
// disk, a removed data dir), a small line at the top of the screen says so, on a canvas of its own
// kept across scenes, and the kept writes are tried again every `retrySeconds`. It goes as soon as
// a save succeeds; nothing else on screen is touched and it takes no press.
//
// In the start-up scene, a node of its own that is its canvas:
//   {"name": "SaveNotice", "components": [{"type": "Canvas", "sortingOrder": 30500},
//     {"type": "SaveNotice", "retrySeconds": 2}]}
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace quorvin {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* kTypeName = "SaveNotice";
    static constexpr const char* kPillName = "SaveNotice_Pill";
    static constexpr const char* kText = "进度未能保存…";
    // Above the ad overlay, under the log viewer; the canvas added when the content gives none.
    static constexpr std::int32_t kSortingOrder = 30500;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    float retrySeconds = 2.0f;

    [[nodiscard]] bool isShown() const;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    engine::Node* pill_ = nullptr;
    float sinceRetry_ = 0.0f;
};

}  // namespace quorvin

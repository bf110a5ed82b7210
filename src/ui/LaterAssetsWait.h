#pragma once
// Holds the loading screen at its full bar while assets the next scene needs are still on their way
// (the web build fetches them while the bar fills); the bar itself keeps its pace. Where every
// file is there from the start it does nothing.
//   {"type": "LaterAssetsWait"} on the LoadPanel's node
#include "engine/core/Component.h"

namespace quorvin {

class LoadPanel;

class LaterAssetsWait : public engine::Component {
public:
    static constexpr const char* kTypeName = "LaterAssetsWait";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    [[nodiscard]] bool holding() const { return holding_; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    [[nodiscard]] LoadPanel* Panel() const;

    bool holding_ = false;
};

}  // namespace quorvin

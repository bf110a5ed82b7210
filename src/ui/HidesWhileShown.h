#pragma once
// Fades other elements out while its own node shows, and back to what they were when it goes: the
// failure percentage takes the title's place for the moment it counts up.
//   {"type": "HidesWhileShown", "hidden": ["HUD/Title"]}
// Only the alpha is touched, so whoever shows or hides those elements keeps doing so.
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace quorvin {

class HidesWhileShown : public engine::Component {
public:
    static constexpr const char* kTypeName = "HidesWhileShown";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    std::vector<engine::Node*> hidden;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::pair<engine::Graphic*, float>> faded_;  // with the alpha it had
};

}  // namespace quorvin

#pragma once
// Spins its object about the world y axis at a fixed rate. With the full 3D transform a flat
// sprite foreshortens as it turns, like a coin spinning on its edge.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace quorvin {

class Rotate : public engine::Component {
public:
    static constexpr const char* kTypeName = "Rotate";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    static constexpr float kDegreesPerSecond = 100.0f;

    engine::Vec3 angle{0.0f, 0.0f, 0.0f};

protected:
    void Start() override;
    void Update(float dt) override;
};

}  // namespace quorvin

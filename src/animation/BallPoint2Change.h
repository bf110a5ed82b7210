#pragma once
// Moves its own object (a throw curve's apex) with the rise of another object (the launch point),
// so that raising the launch point raises and widens the curve. Sideways moves of the watched
// object have no effect.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace quorvin {

class BallPoint2Change : public engine::Component {
public:
    static constexpr const char* kTypeName = "BallPoint2Change";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    engine::Node* point_1_transform = nullptr;
    engine::Vec3 point2PosInit{0.0f, 0.0f, 0.0f};
    engine::Vec3 point1PosInit{0.0f, 0.0f, 0.0f};
    float xScale = 1.2f;
    float yScale = 1.2f;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool watching_ = false;
};

}  // namespace quorvin

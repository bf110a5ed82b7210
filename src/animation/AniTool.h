#pragma once
// Spins its object about its own z axis once enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

enum class AniType : std::int32_t { Rotate = 0 };

const engine::EnumInfo& DescribeEnum(AniType);

class AniTool : public engine::Component {
public:
    static constexpr const char* kTypeName = "AniTool";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    AniType aniType = AniType::Rotate;
    bool isNeedRotate = false;
    float rotateSpeed = 360.0f;  // degrees per second; negative spins the other way

protected:
    void OnEnable() override;
    void Update(float dt) override;
};

}  // namespace quorvin

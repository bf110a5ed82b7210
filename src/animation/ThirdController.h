#pragma once
// Binds two sprites of a level so one reacts to the other, usually to a sprite the bar changes:
// riding on top of it, turning red to green with a height, showing a marker near a target scale,
// copying a scale, fading with a scale, or copying a position or a rotation.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace quorvin {

// The rule a ThirdController applies; the numbers are part of the content format.
enum class ThirdControllType : std::int32_t {
    Default = 0,
    Sp_Scale = 1,
    Sp_FixPosWithSliceHeight = 2,
    Sp_ColorRTGWithHeight = 3,
    Sp_TarScaleCheck = 4,
    Sp_KeepScaleChange = 5,
    Sp_Fade_ChangeWithScale = 6,
    FixPos = 7,
    FixRotate = 8,
};

const engine::EnumInfo& DescribeEnum(ThirdControllType);

class ThirdController : public engine::Component {
public:
    static constexpr const char* kTypeName = "ThirdController";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    ThirdControllType currType = ThirdControllType::Default;
    float aniTime_scale = 0.2f;
    engine::Vec3 tarValue_scale{0.0f, 0.0f, 0.0f};
    engine::SpriteRenderer* sp_control = nullptr;
    engine::SpriteRenderer* sp_control_1 = nullptr;

    bool isNeedFixPos = false;
    float posOffset = 0.0f;
    float xOri = 0.0f;

    bool isNeedFixColorChange = false;
    float color_minSizeY = 0.0f;
    float color_maxSizeY = 0.0f;
    float colorOffset = 0.0f;

    float scaleX_change = 0.0f;
    float scaleX_Tar = 0.0f;
    bool isNeedCheckScale = false;
    float scaleSensity = 0.05f;
    bool isCurrentActive = false;
    float scaleOffset = 0.0f;

    bool isNeedKeepScaleChange = false;
    bool isNeedKeepFadeWithScale = false;
    bool isNeedFixPosWithTran = false;
    bool isNeedFixRotate = false;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    // The rule's sprites must be bound; false (logged, naming the field) when one is missing.
    [[nodiscard]] bool HasSprites(bool needsFirst, bool needsSecond) const;
    engine::Sequence WaitFixPos();

    void FollowSliceHeight();
    void ColourByHeight();
    void CheckTargetScale();
};

}  // namespace quorvin

#pragma once
// A throw curve drawn as a textured line from a launch point through an apex, mirrored down to the
// launch height. The line follows its two points and scrolls its texture; once its object has been
// switched off and on again, the ball is sent along the curve.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class LineRenderer;
struct LineMaterial;
}  // namespace engine

namespace quorvin {

class BasketBallShoot : public engine::Component {
public:
    static constexpr const char* kTypeName = "BasketBallShoot";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // Reads the two points, mirrors the landing point and resizes and re-tiles the line.
    void UpdateXY_123_Value();
    // The curve's height at x: the quadratic through launch, apex and landing point.
    [[nodiscard]] float Func_Y(float func_x) const;
    // Puts the line's points along the curve, x_offset apart from the launch point on.
    void ShowCurve();
    // False while the apex is not to the right of the launch point (or a point is missing).
    [[nodiscard]] bool HasCurve() const { return hasCurve_; }

    engine::Node* point_1 = nullptr;
    engine::Node* point_2 = nullptr;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float x3 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
    float y3 = 0.0f;
    static constexpr float x_offset = 0.2f;
    std::int32_t pointCount = 1;
    engine::LineRenderer* lineRen = nullptr;
    engine::LineMaterial* mat_line = nullptr;
    float mat_x_offset = 0.0f;
    static constexpr float mat_x_offset_changeValue = 0.003f;
    float mat_tille_x = 1.0f;
    std::int32_t pointCount_init = 0;
    engine::Node* ballTrans = nullptr;
    bool isNeedLine = false;
    bool isNeedThrowBall = false;
    float spped_hori = 3.0f;
    bool isActicveRepeat = false;
    engine::Node* actiTrans = nullptr;
    float x1New = 0.0f;

protected:
    void Start() override;
    void Update(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Steps 1 to 3 of UpdateXY_123_Value: the three points and the point count.
    void ComputeCurve();
    void ApplyTiling();
    void ReportNoCurve(const char* why);

    bool hasCurve_ = false;
    bool noCurveReported_ = false;  // the warning is given once per spell without a curve
};

}  // namespace quorvin

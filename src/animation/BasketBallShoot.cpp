#include "animation/BasketBallShoot.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"

namespace quorvin {
namespace {

// How far past the landing point the ball flies before it rests.
constexpr float kOvershoot = 0.5f;

std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void BasketBallShoot::Fields(engine::FieldList& f) {
    f.Add("point_1", point_1);
    f.Add("point_2", point_2);
    f.Add("ballTrans", ballTrans);
    f.Add("spped_hori", spped_hori);
    f.Add("actiTrans", actiTrans);
}

void BasketBallShoot::ReportNoCurve(const char* why) {
    if (noCurveReported_) return;
    noCurveReported_ = true;
    engine::Log::Warning("BasketBallShoot on '" + node().name() + "': " + why + "; no curve is drawn and nothing is thrown");
}

void BasketBallShoot::ComputeCurve() {
    if (point_1 == nullptr || point_2 == nullptr) {
        hasCurve_ = false;
        pointCount = 0;
        ReportNoCurve(point_1 == nullptr ? "point_1 is not set" : "point_2 is not set");
    } else {
        const engine::Vec3 launch = point_1->position();
        const engine::Vec3 apex = point_2->position();
        x1 = launch.x;
        y1 = launch.y;
        x2 = apex.x;
        y2 = apex.y;
        y3 = y1;
        x3 = x1 + 2.0f * (x2 - x1);
        // An apex at or left of the launch point has no curve through it: the quadratic divides by
        // x2 - x1 and the count would be zero or negative.
        hasCurve_ = x1 < x2 && x2 < x3;
        if (hasCurve_) {
            noCurveReported_ = false;
            pointCount = static_cast<std::int32_t>((x3 - x1) / x_offset);
        } else {
            pointCount = 0;
            ReportNoCurve("the apex (point_2) is not to the right of the launch point (point_1)");
        }
    }
    if (lineRen != nullptr) lineRen->SetPositionCount(pointCount);
}

void BasketBallShoot::ApplyTiling() {
    // A curve first seen only later sets the density the texture keeps from then on.
    if (pointCount_init <= 0) pointCount_init = pointCount;
    if (mat_line == nullptr || pointCount_init <= 0) return;
    mat_line->textureScale = {mat_tille_x * static_cast<float>(pointCount) / static_cast<float>(pointCount_init),
                              1.0f};
}

void BasketBallShoot::UpdateXY_123_Value() {
    ComputeCurve();
    ApplyTiling();
}

float BasketBallShoot::Func_Y(float func_x) const {
    const float x = func_x;
    return y1 * ((x - x2) * (x - x3)) / ((x1 - x2) * (x1 - x3)) +
           y2 * ((x - x1) * (x - x3)) / ((x2 - x1) * (x2 - x3)) +
           y3 * ((x - x1) * (x - x2)) / ((x3 - x1) * (x3 - x2));
}

void BasketBallShoot::ShowCurve() {
    if (lineRen == nullptr || !hasCurve_) return;
    for (std::int32_t i = 0; i < pointCount; ++i) {
        const float x = x1 + x_offset * static_cast<float>(i);
        lineRen->SetPosition(i, {x, Func_Y(x), 0.0f});
    }
}

void BasketBallShoot::Start() {
    lineRen = node().GetComponent<engine::LineRenderer>();
    if (lineRen != nullptr) {
        mat_line = &lineRen->material();
        mat_tille_x = mat_line->textureScale.x;
    } else {
        engine::Log::Error("BasketBallShoot on '" + node().name() + "': its object has no LineRenderer to draw the curve");
    }
    ComputeCurve();
    pointCount_init = hasCurve_ ? pointCount : 0;
    ApplyTiling();
    ShowCurve();
    isNeedLine = true;
}

void BasketBallShoot::Update(float dt) {
    if (isNeedLine) {
        UpdateXY_123_Value();
        ShowCurve();
        // Scrolls per frame, not per second: the texture's speed follows the frame rate.
        mat_x_offset -= mat_x_offset_changeValue;
        if (mat_line != nullptr) mat_line->textureOffset = {mat_x_offset, 0.0f};
    }
    if (isNeedThrowBall && ballTrans != nullptr) {
        x1New += spped_hori * dt;
        engine::Log::Info("spped_hori:" + FloatText(spped_hori));
        ballTrans->SetPosition({x1New, Func_Y(x1New), 0.0f});
        if (x1New > x3 + kOvershoot) isNeedThrowBall = false;
    }
}

void BasketBallShoot::OnDisable() {
    isNeedLine = false;
    // Switched off before it ever started, it has not looked its line up yet; the line goes all the same.
    engine::LineRenderer* line = lineRen != nullptr ? lineRen : node().GetComponent<engine::LineRenderer>();
    if (line != nullptr) line->SetEnabled(false);
    isActicveRepeat = true;
    isNeedThrowBall = true;
    if (actiTrans != nullptr) actiTrans->SetActive(true);
}

void BasketBallShoot::OnEnable() {
    if (!isActicveRepeat) return;
    if (ballTrans == nullptr) {
        isNeedThrowBall = false;
        engine::Log::Error("BasketBallShoot on '" + node().name() + "': ballTrans is not set; nothing is thrown");
        return;
    }
    // The flight follows the curve as it stands now; it is not recomputed while the ball flies.
    UpdateXY_123_Value();
    if (!hasCurve_) {
        isNeedThrowBall = false;
        return;
    }
    ballTrans->SetParent(&node(), true);
    x1New = x1;
}

}  // namespace quorvin

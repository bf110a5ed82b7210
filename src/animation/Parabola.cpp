#include "animation/Parabola.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/ImmediateLines.h"

namespace quorvin {
namespace {

constexpr engine::Vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr engine::Vec3 kUp{0.0f, 1.0f, 0.0f};
// Each step drops this much more than the one before, per unit of gravity.
constexpr float kDropPerStep = 0.1f;

}  // namespace

void Parabola::Fields(engine::FieldList& f) {
    f.Add("gravity", gravity);
    f.Add("maxLength", maxLength);
}

void Parabola::OnFieldsLoaded() {
    // The editor only offers gravity within its slider; content outside it was not made there.
    if (gravity < kMinGravity || gravity > kMaxGravity) {
        std::ostringstream text;
        text << "Parabola on '" << node().name() << "': gravity " << gravity << " is outside " << kMinGravity
             << ".." << kMaxGravity << "; clamped";
        engine::Log::Warning(text.str());
        gravity = std::clamp(gravity, kMinGravity, kMaxGravity);
    }
}

void Parabola::OnRenderObject() {
    if (!m_LineMat) m_LineMat = std::make_unique<LineListMaterial>();
    engine::ImmediateLines& lines = engine::ImmediateLines::For(world());
    if (!m_LineMat->SetPass(0, lines)) return;

    engine::Vec3 p = node().position();
    const engine::Vec3 dir = node().rotation() * kForward;
    m_List.push_back(p);
    float sum = 0.0f;
    int i = 1;
    while (sum < maxLength) {
        const engine::Vec3 next = p + dir * length - kUp * (static_cast<float>(i) * gravity * kDropPerStep);
        sum += glm::distance(p, next);
        m_List.push_back(next);
        p = next;
        ++i;
    }
    // A line list pairs the points, so every other step is drawn: the arc comes out dashed.
    for (const engine::Vec3& point : m_List) lines.Vertex(point);
    lines.End();
    m_List.clear();
}

}  // namespace quorvin

#pragma once
// A dashed falling arc from the object's position along its forward axis, drawn with immediate-mode
// lines each time the object is rendered: a guide for where a thrown thing would go.
#include <memory>
#include <vector>

#include "animation/LineListMaterial.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace quorvin {

class Parabola : public engine::Component {
public:
    static constexpr const char* kTypeName = "Parabola";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    static constexpr float kMinGravity = 0.0f;
    static constexpr float kMaxGravity = 1.0f;

    float gravity = 0.13f;
    float maxLength = 50.0f;
    static constexpr float length = 0.2f;
    // Reused for every draw and emptied after it, so drawing does not grow memory.
    std::vector<engine::Vec3> m_List;
    std::unique_ptr<LineListMaterial> m_LineMat;

protected:
    void OnFieldsLoaded() override;
    void OnRenderObject() override;
};

}  // namespace quorvin

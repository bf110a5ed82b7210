#pragma once
// A 2D box or circle on a node, placed by the node's world transform (box corners through the full
// matrix; a circle's radius by the larger of the x and y world scales). Pairs where at least one
// collider is a trigger report OnTriggerEnter2D / OnTriggerExit2D to the components of both nodes,
// checked once a frame by the world's TriggerSystem.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class Collider2DShape : std::int32_t { Box, Circle };

const EnumInfo& DescribeEnum(Collider2DShape);

class Collider2D : public Component {
public:
    static constexpr const char* kTypeName = "Collider2D";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    // Editor values, in the node's local space.
    Collider2DShape shape = Collider2DShape::Box;
    Vec2 size{1.0f, 1.0f};  // box
    float radius = 0.5f;    // circle
    Vec2 offset{0.0f, 0.0f};
    bool isTrigger = true;

    // The tag of the collider's node.
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return this->tag() == tag; }

    // Geometry now, from the current transforms.
    [[nodiscard]] bool Overlaps(const Collider2D& other) const;
    [[nodiscard]] bool OverlapPoint(const Vec2& worldPoint) const;
    // World-space bounding box (min x, min y, max x, max y), for cheap rejection of far pairs.
    [[nodiscard]] Vec4 WorldBounds() const;

protected:
    void Awake() override;
};

}  // namespace engine

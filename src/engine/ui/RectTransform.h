#pragma once
// A UI element's rectangle inside its parent's (another rectangle, or the canvas), y down:
// anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right. The node's origin is the
// pivot; its local position is the anchored position plus the anchor reference point, so moving the
// node (tweens, SetPosition) moves the anchored position with it.
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangle in a node's local space.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    [[nodiscard]] Vec2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vec2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vec2 pivot() const { return pivot_; }
    [[nodiscard]] Vec2 sizeDelta() const { return sizeDelta_; }
    // Children keep their anchored positions when this rectangle's size changes.
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetSizeDelta(Vec2 sizeDelta);
    // Keeps the node where it is on screen; the pivot moves within the rectangle.
    void SetPivot(Vec2 pivot);

    // The pivot's position relative to the anchor reference point, read from the node.
    [[nodiscard]] Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    [[nodiscard]] Vec2 size() const;
    // Sets sizeDelta so that the size is `size`.
    void SetSize(Vec2 size);
    // The rectangle in the node's local space (the pivot at the origin).
    [[nodiscard]] UiRect rect() const;
    // The rectangle's corners in the canvas world space (top-left, top-right, bottom-right, bottom-left).
    void GetWorldCorners(Vec3 (&corners)[4]) const;

    // The rectangle a child of `node` is laid out in, in `node`'s local space: its RectTransform's rect,
    // a Canvas's full area, or an empty rectangle at the origin.
    [[nodiscard]] static UiRect ParentRectOf(const Node& node);

protected:
    void Awake() override;
    void OnEnable() override { ResolvePending(); }
    void OnFieldsLoaded() override;

private:
    [[nodiscard]] Vec2 AnchorReference() const;
    // A loaded root is laid out in the parent it is put under, which comes after loading.
    void ResolvePending() const;
    template <typename Fn>
    void ResizeKeepingChildren(Fn&& change);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0.0f, 0.0f};  // content's value; the node holds the live one
    Vec2 sizeDelta_{100.0f, 100.0f};
    bool bound_ = false;  // attached to a node whose position is the truth
    mutable bool pending_ = false;
    Vec3 localAtLoad_{0.0f};
};

}  // namespace engine

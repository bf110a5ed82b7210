/*
 * Computes a UI element's rectangle on request from its anchors, pivot and sizeDelta_ and the
 * parent's rectangle, going up the tree as far as the canvas. The node's local position is the
 * live state, and AnchorReference converts between it and the anchored position. A change of size
 * or pivot therefore reads the children's anchored positions first and writes them back
 * afterwards. A root loaded without a parent stays pending until Awake, OnEnable or a read of its
 * position resolves it.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Fields(FieldList& f) {
    // A live element reports where its node is; a prototype or fresh copy reports the content value.
    if (bound_) {
        ResolvePending();
        anchoredPosition_ = anchoredPosition();
    }
    f.Add("anchorMin", anchorMin_);
    f.Add("anchorMax", anchorMax_);
    f.Add("pivot", pivot_);
    f.Add("anchoredPosition", anchoredPosition_);
    f.Add("sizeDelta", sizeDelta_);
}

void RectTransform::OnFieldsLoaded() {
    bound_ = true;
    if (node().parent() != nullptr) {
        SetAnchoredPosition(anchoredPosition_);
        return;
    }
    pending_ = true;
    // Remembered so that ResolvePending can tell whether something else has moved the node since
    // loading.
    localAtLoad_ = node().localPosition();
}

void RectTransform::Awake() {
    bound_ = true;
    ResolvePending();
}

void RectTransform::ResolvePending() const {
    if (!pending_) return;
    pending_ = false;
    // Re-parented keeping its world placement (or moved by code): the node already says where it is.
    if (node().localPosition() != localAtLoad_) return;
    const Vec2 p = AnchorReference() + anchoredPosition_;
    node().SetLocalPosition({p.x, p.y, localAtLoad_.z});
}

UiRect RectTransform::ParentRectOf(const Node& node) {
    if (const auto* rt = node.GetComponent<RectTransform>()) return rt->rect();
    if (const auto* canvas = node.GetComponent<Canvas>()) {
        // The canvas origin is its centre: 1080 x 1920 runs from (-540, -960) to (540, 960).
        const Vec2 half = canvas->referenceResolution * 0.5f;
        return UiRect{-half, half};
    }
    return UiRect{};
}

Vec2 RectTransform::AnchorReference() const {
    const Node* parent = node().parent();
    if (parent == nullptr) return Vec2(0.0f);
    const UiRect p = ParentRectOf(*parent);
    // With stretched anchors the reference lies between them at the pivot's fraction: anchors 0
    // and 1 with pivot 0.5, in a parent from -540 to 540, give 0.
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.min + p.size() * anchor;
}

Vec2 RectTransform::size() const {
    const Node* parent = node().parent();
    const Vec2 parentSize = parent != nullptr ? ParentRectOf(*parent).size() : Vec2(0.0f);
    // With anchors 0 and 1 the delta is a margin: a parent width of 1080 and a delta of -40 give
    // 1040.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::rect() const {
    const Vec2 s = size();
    return UiRect{-pivot_ * s, (Vec2(1.0f) - pivot_) * s};
}

Vec2 RectTransform::anchoredPosition() const {
    ResolvePending();
    const Vec3& local = node().localPosition();
    return Vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    bound_ = true;
    // An explicit position replaces the loaded one, which must not be applied over it later.
    pending_ = false;
    const Vec2 p = AnchorReference() + position;
    const Vec3& local = node().localPosition();
    node().SetLocalPosition({p.x, p.y, local.z});
}

template <typename Fn>
void RectTransform::ResizeKeepingChildren(Fn&& change) {
    bound_ = true;
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    for (const auto& child : node().children()) {
        // Read before the change, because the result depends on this rectangle. A child anchored
        // to the right edge at -20 sits at x 80 in a centred width of 200, and has to move to 130
        // when the width becomes 300.
        if (auto* rt = child->GetComponent<RectTransform>()) kept.emplace_back(rt, rt->anchoredPosition());
    }
    const Vec2 before = anchoredPosition();
    change();
    // The own anchored position stays too: the anchor reference moves with the anchors.
    SetAnchoredPosition(before);
    for (auto& [rt, position] : kept) rt->SetAnchoredPosition(position);
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    ResizeKeepingChildren([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    ResizeKeepingChildren([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetSize(Vec2 target) {
    const Node* parent = node().parent();
    const Vec2 parentSize = parent != nullptr ? ParentRectOf(*parent).size() : Vec2(0.0f);
    // Solves the size formula for the delta: 300 wide in a parent of 1080 with anchors 0 and 1
    // needs -780.
    SetSizeDelta(target - parentSize * (anchorMax_ - anchorMin_));
}

void RectTransform::SetPivot(Vec2 pivot) {
    bound_ = true;
    // A pending position has to be applied with the old pivot, since AnchorReference uses it.
    ResolvePending();
    // Moving the pivot inside the rectangle moves the origin by the same amount, leaving the rectangle put.
    const Vec2 shift = (pivot - pivot_) * size();
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    for (const auto& child : node().children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) kept.emplace_back(rt, rt->anchoredPosition());
    }
    // Computed before the node moves; going through world space applies the node's rotation and
    // scale to the shift.
    const Vec3 world = node().TransformPoint(Vec3(shift, 0.0f));
    pivot_ = pivot;
    node().SetPosition(world);
    for (auto& [rt, position] : kept) rt->SetAnchoredPosition(position);
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    const UiRect r = rect();
    corners[0] = node().TransformPoint({r.min.x, r.min.y, 0.0f});
    corners[1] = node().TransformPoint({r.max.x, r.min.y, 0.0f});
    corners[2] = node().TransformPoint({r.max.x, r.max.y, 0.0f});
    corners[3] = node().TransformPoint({r.min.x, r.max.y, 0.0f});
}

}  // namespace engine

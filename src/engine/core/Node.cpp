/*
 * Maintains the scene tree: who owns each node, whether it is effectively active, and where it is
 * in the world. A structural or activation change settles the links and cached flags of the whole
 * subtree first and only then has the World deliver hooks, so hooks see a consistent tree.
 * Transform setters merely mark the subtree stale; the next read rebuilds matrices, the parent's
 * before the child's. Roots have a null parent and are owned by the World's list, so code that
 * handles siblings chooses between that list and the parent's.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace engine {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)), id_(world.NextNodeId()) {}

Node::~Node() = default;

Node* Node::child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

// A linear search; -1 means that the owning list does not hold this node, as for one just
// constructed.
int Node::siblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// Hands ownership to the caller, who must store the result or the node is destroyed with it.
// Returns null, changing nothing, when the node is in no list.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = parent_ != nullptr ? parent_->children_ : world_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    // With no parent the node now counts as a root, so an active child taken from an inactive
    // parent reads as active until SetParent refreshes it again.
    RefreshActiveInHierarchy();
    world_->MarkOrderDirty();
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // Moving a node below itself would make an ownership cycle cut off from the world.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) return;
    // The old state and placement must be read before detaching, which changes both the flag and
    // the parent chain they derive from.
    const bool wasActive = activeInHierarchy();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;
    parent_ = parent;
    (parent != nullptr ? parent->children_ : world_->roots_).push_back(std::move(self));
    RefreshActiveInHierarchy();

    if (worldPositionStays) {
        if (parent != nullptr) {
            const Vec3 parentScale = parent->lossyScale();
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            // Divides out the parent's scale: world scale 2 under a parent of scale 4 becomes
            // local 0.5. An axis where the parent is 0 gets 0 in place of a division by zero.
            localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkWorldDirty();
    const bool nowActive = activeInHierarchy();
    // Hooks run last and only if the effective state changed; moving between two active parents
    // fires none.
    if (wasActive != nowActive) PropagateActivation(nowActive, true);
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this node. Each step
// takes the first matching child without backtracking: with two children named "a", "a/b" looks
// only in the first.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::string Node::PathFrom(const Node& ancestor) const {
    std::vector<const Node*> chain;
    // If ancestor is not above this node, the walk runs to the top and the path starts with the
    // root's name. For c under b under a, the path from a is "b/c".
    for (const Node* n = this; n != nullptr && n != &ancestor; n = n->parent_) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

void Node::RefreshActiveInHierarchy() {
    const bool now = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // A node's flag follows from its own and its parent's alone: if this one holds, the subtree does.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) {
        if (c->nodeActive_ == activeInHierarchy_) continue;
        // Told before the flag flips, so the world still sees the component's old state.
        world_->NoteCallableChange(*c);
        c->nodeActive_ = activeInHierarchy_;
    }
    for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent only the own flag changes. The hooks come later, when the ancestor
    // is activated and PropagateActivation reaches this node.
    if (parentActive) {
        world_->MarkOrderDirty();
        PropagateActivation(active, true);
    }
}

// The root is exempt from the own-flag test because SetActive(false) has already cleared that flag
// by the time this runs.
void Node::PropagateActivation(bool nowActive, bool isRoot) {
    // Below the node that changed, only nodes whose own flag is set change state with it.
    if (!isRoot && !active_) return;
    // Indexed, with the size read each time, because a hook may add a component and reallocate the
    // vector. The component itself does not move.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (nowActive) {
            world_->AwakeAndEnable(c);
        } else {
            world_->Disable(c);
        }
    }
    // A hook may re-parent a sibling while we walk: take the children as they were, and skip
    // any that left this node meanwhile.
    std::vector<Node*> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& c : children_) snapshot.push_back(c.get());
    for (Node* c : snapshot) {
        if (c->parent_ == this) c->PropagateActivation(nowActive, false);
    }
}

Component& Node::Attach(std::unique_ptr<Component> component) {
    // Owner and flag are set before the component becomes visible in the list. On an active node
    // AwakeAndEnable runs before this returns; otherwise it waits for activation.
    component->node_ = this;
    component->nodeActive_ = activeInHierarchy_;
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_->MarkOrderDirty();
    if (activeInHierarchy()) world_->AwakeAndEnable(ref);
    return ref;
}

void Node::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkWorldDirty();
}

void Node::SetLocalRotation(const Quat& rotation) {
    // Conversion to a matrix assumes unit length, so drift from repeated multiplication is removed
    // here.
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

Vec3 Node::localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }

void Node::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

void Node::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkWorldDirty();
}

void Node::MarkWorldDirty() {
    // Stopping early relies on a rule: below a stale node everything is stale too. It holds
    // because refreshing a node refreshes its ancestors first.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& c : children_) c->MarkWorldDirty();
}

void Node::UpdateWorldCache() const {
    if (!worldDirty_) return;
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        localToWorld_ = parent_->localToWorld() * local;
        // Kept apart from the matrix, whose axes also carry scale and so do not give the rotation
        // directly.
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
}

const Mat4& Node::localToWorld() const {
    UpdateWorldCache();
    return localToWorld_;
}

const Mat4& Node::worldToLocal() const {
    UpdateWorldCache();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vec3 Node::position() const { return Vec3(localToWorld()[3]); }

void Node::SetPosition(const Vec3& position) {
    // The target is converted into the parent's space, because only local values are stored.
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    MarkWorldDirty();
}

Quat Node::rotation() const {
    UpdateWorldCache();
    return worldRotation_;
}

void Node::SetRotation(const Quat& rotation) {
    // Solves parent * local = rotation: under a parent turned 90 degrees about z, a world turn of
    // 120 about z stores 30.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

Vec3 Node::eulerAngles() const { return EulerDegreesFromQuat(rotation()); }

Vec3 Node::lossyScale() const {
    Vec3 scale = localScale_;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) scale *= n->localScale_;
    return scale;
}

// The 1 in w makes the translation apply, so this suits points and not directions.
Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

}  // namespace engine

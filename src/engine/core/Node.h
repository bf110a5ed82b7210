#pragma once
// A scene-graph object: name, tag, active flag, owned children and components, and a transform.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Node {
public:
    Node(World& world, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // Hierarchy.
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Node* child(std::size_t index) const;
    [[nodiscard]] int siblingIndex() const;
    // Moves this node under `parent` (nullptr: a root of the world), keeping its world
    // placement when `worldPositionStays`, its local placement otherwise.
    void SetParent(Node* parent, bool worldPositionStays = true);
    // A direct child by name, or a "/"-separated path of names below this node.
    [[nodiscard]] Node* Find(std::string_view path) const;
    // The first descendant (pre-order, this node excluded) with that name.
    [[nodiscard]] Node* FindDescendant(std::string_view name) const;
    // The path of names from `ancestor` down to this node ("" for the ancestor itself).
    [[nodiscard]] std::string PathFrom(const Node& ancestor) const;
    [[nodiscard]] bool IsDescendantOf(const Node& ancestor) const;

    // Activation.
    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    [[nodiscard]] bool IsPendingDestroy() const { return pendingDestroy_; }
    // Roots with this flag are kept when a scene is loaded.
    [[nodiscard]] bool survivesSceneChange() const { return survivesSceneChange_; }
    void SetSurvivesSceneChange(bool survives) { survivesSceneChange_ = survives; }

    // Local transform.
    [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    [[nodiscard]] const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    [[nodiscard]] Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    [[nodiscard]] const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);

    // World transform, derived through the parent chain and cached.
    [[nodiscard]] Vec3 position() const;
    void SetPosition(const Vec3& position);
    [[nodiscard]] Quat rotation() const;
    void SetRotation(const Quat& rotation);
    [[nodiscard]] Vec3 eulerAngles() const;
    // The world scale ignoring skew: products of the local scales.
    [[nodiscard]] Vec3 lossyScale() const;
    [[nodiscard]] const Mat4& localToWorld() const;
    [[nodiscard]] const Mat4& worldToLocal() const;
    [[nodiscard]] Vec3 TransformPoint(const Vec3& local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& world) const;

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
        }
        return out;
    }
    // This node first, then its descendants in pre-order; inactive nodes only when asked.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const auto& c : children_) {
            if (T* found = c->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_) {
            if (T* found = n->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (const auto& c : children_) c->CollectInChildren<T>(out, includeInactive);
    }

    Component& Attach(std::unique_ptr<Component> component);
    void MarkWorldDirty();
    void UpdateWorldCache() const;
    // Delivers OnEnable/OnDisable after a change of activeInHierarchy in this subtree.
    void PropagateActivation(bool nowActive, bool isRoot);
    // Recomputes the cached activeInHierarchy of this subtree from the own flags and the parent's.
    void RefreshActiveInHierarchy();
    std::unique_ptr<Node> DetachFromParent();

    // First, so that a tween's write (the local position and the dirty flag it checks) touches
    // the node's first cache line only: at 100,000 nodes each write is a cache miss.
    mutable bool worldDirty_ = true;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // own flag and every ancestor's, kept by RefreshActiveInHierarchy
    bool pendingDestroy_ = false;
    bool survivesSceneChange_ = false;

    // The inverse is made on the first world write or inverse read after the matrix changed: a bar
    // change sets several children's world positions under the same parent.
    mutable bool inverseDirty_ = true;
    mutable Mat4 localToWorld_{1.0f};
    mutable Mat4 worldToLocal_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine

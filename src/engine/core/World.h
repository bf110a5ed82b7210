#pragma once
// The scene graph's owner and its clock. One Step(dt) is one frame, always in the same order:
// clock, main-thread queue, input, Start, Update, sequences, tweens, LateUpdate, triggers,
// deferred destroys, render.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Node.h"
#include "engine/core/Platform.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/WorldSystem.h"

namespace engine {


struct WorldSettings {
    int targetFrameRate = 60;
    bool multiTouchEnabled = true;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    // The run is a debug version (a command-line switch): content may turn on its developer tools.
    bool debugVersion = false;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    void Step(float dt);

    // Clock.
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frame_; }
    [[nodiscard]] bool InFrame() const { return inFrame_; }

    WorldSettings& settings() { return settings_; }
    [[nodiscard]] const WorldSettings& settings() const { return settings_; }
    [[nodiscard]] RuntimePlatform platform() const { return settings_.platform; }

    // Nodes.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    [[nodiscard]] Node* FindRoot(std::string_view name) const;
    // Deferred to the end of the frame (step 10); outside a frame, at the end of the next one.
    void Destroy(Node& node);
    void Destroy(Component& component);
    // Leaves the scene graph now; the memory goes at the end of the frame so callers' loops stay valid.
    void DestroyImmediate(Node& node);
    void DestroyAll();

    // Subsystems.
    SequenceScheduler& sequences() { return sequences_; }
    MainThreadQueue& mainThread() { return mainThreadQueue_; }
    [[nodiscard]] bool IsMainThread() const { return platform::CurrentThread() == mainThreadId_; }

    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemsByType_[std::type_index(typeid(T))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<WorldSystem>>& systems() const { return systems_; }

    // The live components of type T on active nodes, in tree order, for what a frame looks up
    // (cameras, drawables, canvases). Kept like the update lists: rebuilt by one walk after the
    // active tree changed shape, used as they are otherwise. An entry may have been disabled or
    // destroyed since the last change of shape: callers check.
    template <typename T>
    const std::vector<T*>& ActiveComponentsOf() {
        std::unique_ptr<TypedListBase>& slot = typedLists_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<TypedList<T>>();
            typedListsBuilt_ = false;
        }
        RebuildTypedListsIfStale();
        return static_cast<TypedList<T>&>(*slot).items;
    }

    // Runs OnRenderObject on every live, enabled component of an active node, in tree order; the
    // components whose OnRenderObject is the empty default are not visited again.
    void RunRenderObjects();

    // Calls fn(component) for every live component on an active node, in tree order.
    template <typename Fn>
    void ForEachActiveComponent(Fn&& fn) {
        for (std::size_t i = 0; i < roots_.size(); ++i) VisitActive(*roots_[i], fn);
    }

private:
    friend class Node;
    friend class Component;

    template <typename Fn>
    static void VisitActive(Node& node, Fn& fn) {
        if (!node.active_) return;
        for (std::size_t i = 0; i < node.components_.size(); ++i) {
            Component* c = node.components_[i].get();
            if (!c->destroyed_) fn(*c);
        }
        for (std::size_t i = 0; i < node.children_.size(); ++i) VisitActive(*node.children_[i], fn);
    }

    // Hooks on a node's subtree when it enters the graph active, or changes activation.
    void AwakeAndEnable(Component& component);
    void Disable(Component& component);
    void RunDestroy(Node& node);
    void DestroyComponentNow(Component& component);
    void FlushDestroys();
    // The frame's lists: built by one walk of the active tree after a change of its shape (a
    // component added or freed, a node moved, activated or deactivated), used as they are otherwise.
    void MarkOrderDirty() {
        orderDirty_ = true;
        ++shape_;
    }
    void RebuildOrderIfDirty();
    struct TypedListBase {
        virtual ~TypedListBase() = default;
        virtual void Clear() = 0;
        virtual void Offer(Component& component) = 0;
    };
    template <typename T>
    struct TypedList final : TypedListBase {
        void Clear() override { items.clear(); }
        void Offer(Component& component) override {
            if (auto* typed = dynamic_cast<T*>(&component)) items.push_back(typed);
        }
        std::vector<T*> items;
    };
    void RebuildTypedListsIfStale();
    // A phase calls what was callable (enabled, live, on an active node) when it began and still is.
    // Instead of copying the list at the start, a component remembers what the phase saw the first
    // time that changes during the phase.
    void BeginPhase();
    void NoteCallableChange(Component& component) const;
    [[nodiscard]] bool WasCallableAtPhaseStart(const Component& component) const;
    [[nodiscard]] bool CallableInPhase(const Component& component) const;
    // One Update-like phase over its list; a component whose hook is the empty default leaves the list.
    template <void (Component::*Hook)(float), bool Component::*Skips>
    void RunUpdatePhase(std::vector<Component*>& list, float dt);
    std::uint64_t NextNodeId() { return nextNodeId_++; }

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
    WorldSettings settings_;

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Node*> pendingNodeDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::uint64_t phase_ = 0;
    bool orderDirty_ = true;
    std::vector<Component*> notStarted_;    // on active nodes, not started yet
    std::vector<Component*> updaters_;      // on active nodes, Update not known to be the empty default
    std::vector<Component*> lateUpdaters_;  // the same for LateUpdate
    std::vector<Component*> renderObjects_; // on active nodes, OnRenderObject not known to be the empty default
    std::uint64_t shape_ = 0;               // counts changes of the active tree's shape
    std::uint64_t typedListsShape_ = 0;     // the shape the typed lists were built for
    bool typedListsBuilt_ = false;
    std::unordered_map<std::type_index, std::unique_ptr<TypedListBase>> typedLists_;

    SequenceScheduler sequences_;
    MainThreadQueue mainThreadQueue_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    std::thread::id mainThreadId_;
    std::uint64_t nextNodeId_ = 1;
};

}  // namespace engine

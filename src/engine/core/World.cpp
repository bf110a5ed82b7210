#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World() : mainThreadId_(platform::CurrentThread()) {}

World::~World() {
    DestroyAll();
    graveyard_.clear();
    componentGraveyard_.clear();
    // Systems may hold pointers into nodes; they go after every node has run its hooks.
    systems_.clear();
}

Node& World::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(*this, std::move(name));
    Node& ref = *node;
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    (parent != nullptr ? parent->children_ : roots_).push_back(std::move(node));
    return ref;
}

Node* World::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
    }
    return nullptr;
}

void World::AwakeAndEnable(Component& component) {
    if (component.destroyed_) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Awake may have hidden the node or disabled the component again.
    if (component.enabled_ && !component.enabledCalled_ && !component.destroyed_ &&
        component.node_->activeInHierarchy()) {
        component.enabledCalled_ = true;
        component.OnEnable();
    }
}

void World::Disable(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    component.OnDisable();
}

void World::Destroy(Node& node) {
    if (node.pendingDestroy_) return;
    node.pendingDestroy_ = true;
    pendingNodeDestroys_.push_back(&node);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    if (std::find(pendingComponentDestroys_.begin(), pendingComponentDestroys_.end(), &component) !=
        pendingComponentDestroys_.end())
        return;
    pendingComponentDestroys_.push_back(&component);
}

// Systems are walked by index throughout: a system may be added while they are called (the trigger
// and line systems are created by the first component that needs them).
void World::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    Disable(component);
    if (component.awoken_) component.OnDestroy();
    NoteCallableChange(component);
    component.destroyed_ = true;
    sequences_.StopAll(&component);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentDestroyed(component);
}

void World::RunDestroy(Node& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) DestroyComponentNow(*node.components_[i]);
    for (std::size_t i = 0; i < node.children_.size(); ++i) RunDestroy(*node.children_[i]);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnNodeDestroyed(node);
    node.pendingDestroy_ = true;
}

void World::DestroyImmediate(Node& node) {
    RunDestroy(node);
    std::unique_ptr<Node> owned = node.DetachFromParent();
    if (owned) graveyard_.push_back(std::move(owned));
}

void World::DestroyAll() {
    for (auto& root : roots_) RunDestroy(*root);
    for (auto& root : roots_) graveyard_.push_back(std::move(root));
    roots_.clear();
    MarkOrderDirty();
    pendingNodeDestroys_.clear();
    pendingComponentDestroys_.clear();
}

void World::FlushDestroys() {
    // Destroys requested by OnDestroy hooks are handled in the same pass.
    while (!pendingNodeDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Node*> nodes;
        nodes.swap(pendingNodeDestroys_);
        for (Node* node : nodes) {
            // An ancestor destroyed earlier in this pass already took this node along.
            bool insideDestroyed = false;
            for (Node* other : nodes) {
                if (other != node && node->IsDescendantOf(*other)) insideDestroyed = true;
            }
            if (insideDestroyed) continue;
            RunDestroy(*node);
            std::unique_ptr<Node> owned = node->DetachFromParent();
            if (owned) graveyard_.push_back(std::move(owned));
        }
        std::vector<Component*> components;
        components.swap(pendingComponentDestroys_);
        for (Component* component : components) {
            if (component->destroyed_) continue;
            DestroyComponentNow(*component);
            auto& list = component->node_->components_;
            auto it = std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
            if (it != list.end()) {
                componentGraveyard_.push_back(std::move(*it));
                list.erase(it);
                MarkOrderDirty();
            }
        }
    }
}

void World::RebuildOrderIfDirty() {
    if (!orderDirty_) return;
    orderDirty_ = false;
    notStarted_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    renderObjects_.clear();
    ForEachActiveComponent([this](Component& c) {
        if (!c.started_) notStarted_.push_back(&c);
        if (!c.noUpdate_) updaters_.push_back(&c);
        if (!c.noLateUpdate_) lateUpdaters_.push_back(&c);
        if (!c.noRenderObject_) renderObjects_.push_back(&c);
    });
}

void World::RebuildTypedListsIfStale() {
    if (typedListsBuilt_ && typedListsShape_ == shape_) return;
    typedListsBuilt_ = true;
    typedListsShape_ = shape_;
    for (auto& entry : typedLists_) entry.second->Clear();
    ForEachActiveComponent([this](Component& c) {
        for (auto& entry : typedLists_) entry.second->Offer(c);
    });
}

void World::RunRenderObjects() {
    RebuildOrderIfDirty();
    bool prune = false;
    for (std::size_t i = 0; i < renderObjects_.size(); ++i) {
        Component* c = renderObjects_[i];
        if (!c->isActiveAndEnabled()) continue;
        c->OnRenderObject();
        prune |= c->noRenderObject_;
    }
    if (prune && !orderDirty_) std::erase_if(renderObjects_, [](const Component* c) { return c->noRenderObject_; });
}

void World::BeginPhase() {
    RebuildOrderIfDirty();
    ++phase_;
}

void World::NoteCallableChange(Component& c) const {
    if (c.changedInPhase_ == phase_) return;
    c.changedInPhase_ = phase_;
    c.callableAtPhaseStart_ = c.isActiveAndEnabled();
}

bool World::WasCallableAtPhaseStart(const Component& c) const {
    return c.changedInPhase_ != phase_ || c.callableAtPhaseStart_;
}

bool World::CallableInPhase(const Component& c) const {
    return c.started_ && c.isActiveAndEnabled() && WasCallableAtPhaseStart(c);
}

namespace {
// Even with components side by side, a visit that waits for its memory costs more than the call:
// the next few are asked for ahead of time.
constexpr std::size_t kPrefetchAhead = 32;
void PrefetchAhead(const std::vector<Component*>& list, std::size_t i) {
    if (i + kPrefetchAhead < list.size()) __builtin_prefetch(list[i + kPrefetchAhead]);
}
}  // namespace

template <void (Component::*Hook)(float), bool Component::*Skips>
void World::RunUpdatePhase(std::vector<Component*>& list, float dt) {
    BeginPhase();
    bool prune = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        PrefetchAhead(list, i);
        Component* c = list[i];
        if (!CallableInPhase(*c)) continue;
        (c->*Hook)(dt);
        prune |= c->*Skips;
    }
    // Drops what found it need not be visited again; the order of the rest is kept.
    if (prune && !orderDirty_) std::erase_if(list, [](const Component* c) { return c->*Skips; });
}

void World::Step(float dt) {
    inFrame_ = true;
    ++frame_;
    deltaTime_ = dt;
    time_ += static_cast<double>(dt);

    mainThreadQueue_.Drain();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->DeliverInput(*this);

    // Each phase calls, in tree order, what was enabled on an active node when it began and still is.
    // The lists hold no more than that; hooks that change the tree mark them for the next phase.
    BeginPhase();
    for (std::size_t i = 0; i < notStarted_.size(); ++i) {
        Component* c = notStarted_[i];
        if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled() || !WasCallableAtPhaseStart(*c)) continue;
        c->started_ = true;
        c->Start();
    }
    if (!orderDirty_) std::erase_if(notStarted_, [](const Component* c) { return c->started_ || c->destroyed_; });

    RunUpdatePhase<&Component::Update, &Component::noUpdate_>(updaters_, dt);
    sequences_.ResumeDue(time_, frame_);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(*this, dt);
    RunUpdatePhase<&Component::LateUpdate, &Component::noLateUpdate_>(lateUpdaters_, dt);

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->CheckTriggers(*this);
    FlushDestroys();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterDestroys(*this);
    FlushDestroys();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);

    graveyard_.clear();
    componentGraveyard_.clear();
    inFrame_ = false;
}

}  // namespace engine

#pragma once
// Base of every behaviour attached to a node. The engine calls the protected hooks;
// an override never calls its base.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/Sequence.h"

namespace engine {

class FieldList;
class Node;
class World;
struct PointerEvent;
class Collider2D;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components live in one shared pool, side by side in the order they are made, so the frame's
    // walk over a big scene reads memory in order (see SlabPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* block, std::size_t /*size*/, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    [[nodiscard]] Node& node() const { return *node_; }
    [[nodiscard]] World& world() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Enabled and on a node that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const { return enabled_ && !destroyed_ && nodeActive_; }
    void SetEnabled(bool enabled);

    // The registered type name, used by content, clones and messages.
    [[nodiscard]] virtual const char* TypeName() const = 0;
    // The editor fields, in declaration order.
    virtual void Fields(FieldList& fields);

    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences();

    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component so the frame stops visiting it for that hook.
    virtual void Update(float /*dt*/) { noUpdate_ = true; }
    virtual void LateUpdate(float /*dt*/) { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnRenderObject() { noRenderObject_ = true; }
    // Called once after a template or clone has set the fields and resolved references.
    virtual void OnFieldsLoaded() {}

private:
    friend class Node;
    friend class World;
    friend class ComponentHooks;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
    bool destroyed_ = false;
    bool nodeActive_ = false;    // the node's activeInHierarchy, mirrored so the frame reads one object
    bool callableAtPhaseStart_ = false;  // valid when changedInPhase_ is the running phase
    std::uint64_t changedInPhase_ = 0;
    bool noUpdate_ = false;      // Update is the empty default
    bool noLateUpdate_ = false;  // LateUpdate is the empty default
    bool noRenderObject_ = false;  // OnRenderObject is the empty default
};

// The engine's own door to the protected hooks, for the systems that deliver them (input, triggers, render).
class ComponentHooks {
public:
    static void PointerDown(Component& c, const PointerEvent& e) { c.OnPointerDown(e); }
    static void PointerDrag(Component& c, const PointerEvent& e) { c.OnPointerDrag(e); }
    static void PointerUp(Component& c, const PointerEvent& e) { c.OnPointerUp(e); }
    static void PointerClick(Component& c, const PointerEvent& e) { c.OnPointerClick(e); }
    static void TriggerEnter(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
    static void TriggerExit(Component& c, Collider2D& other) { c.OnTriggerExit2D(other); }
    static void FieldsLoaded(Component& c) { c.OnFieldsLoaded(); }
};

}  // namespace engine

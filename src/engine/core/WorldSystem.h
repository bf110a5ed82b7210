#pragma once
// A subsystem plugged into a world (input router, tweens, triggers, renderer, scenes, ...),
// called at its fixed places in the frame.
namespace engine {

class Node;
class World;

class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    virtual ~WorldSystem() = default;

    virtual void DeliverInput(World& /*world*/) {}     // frame step 3
    virtual void Animate(World& /*world*/, float /*dt*/) {}  // frame step 7
    virtual void CheckTriggers(World& /*world*/) {}    // frame step 9
    virtual void AfterDestroys(World& /*world*/) {}    // after frame step 10
    virtual void Render(World& /*world*/) {}           // frame step 11
    // A node (and its subtree) leaves the world; drop every pointer to it.
    virtual void OnNodeDestroyed(Node& /*node*/) {}
    virtual void OnComponentDestroyed(class Component& /*component*/) {}
};

}  // namespace engine

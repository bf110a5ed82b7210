#pragma once
// Trigger contacts between 2D colliders: at frame step 9 it compares this frame's overlapping
// pairs with last frame's and reports enter and exit to the enabled components of both nodes.
// A collider that is disabled or deactivated while overlapping reports exit at the next check;
// one that is destroyed reports exit as it goes, while it can still be read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Collider2D;
class Component;
class Node;
class World;

class TriggerSystem : public WorldSystem {
public:
    // The world's trigger system, added on first use (every collider does this when it awakes).
    static TriggerSystem& For(World& world);

    void Register(Collider2D& collider);

    void CheckTriggers(World& world) override;
    void OnComponentDestroyed(Component& component) override;

    [[nodiscard]] bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    [[nodiscard]] std::size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
    };

    void Report(bool enter, Collider2D& a, Collider2D& b);

    std::vector<Collider2D*> colliders_;
    std::vector<Contact> contacts_;
    std::vector<Collider2D*> scratch_;
    std::vector<Vec4> bounds_;
    std::vector<Contact> next_;
    std::vector<Contact> previous_;
};

}  // namespace engine

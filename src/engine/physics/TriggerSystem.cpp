#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace engine {

TriggerSystem& TriggerSystem::For(World& world) {
    if (auto* existing = world.GetSystem<TriggerSystem>()) return *existing;
    return world.AddSystem(std::make_unique<TriggerSystem>());
}

void TriggerSystem::Register(Collider2D& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

bool TriggerSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return (c.a == &a && c.b == &b) || (c.a == &b && c.b == &a);
    });
}

void TriggerSystem::Report(bool enter, Collider2D& a, Collider2D& b) {
    // Each side hears about the other. Components are collected first: a handler may add or
    // destroy components, or move nodes, while the message goes round.
    auto deliver = [enter](Node& to, Collider2D& other) {
        // A node on its way out hears nothing more, even from its own collider's exit.
        for (const Node* n = &to; n != nullptr; n = n->parent()) {
            if (n->IsPendingDestroy()) return;
        }
        std::vector<Component*> targets;
        for (const auto& c : to.components()) targets.push_back(c.get());
        for (Component* c : targets) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (enter) {
                ComponentHooks::TriggerEnter(*c, other);
            } else {
                ComponentHooks::TriggerExit(*c, other);
            }
        }
    };
    deliver(a.node(), b);
    deliver(b.node(), a);
}

void TriggerSystem::CheckTriggers(World& /*world*/) {
    scratch_.clear();
    bounds_.clear();
    for (Collider2D* c : colliders_) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        scratch_.push_back(c);
        bounds_.push_back(c->WorldBounds());
    }
    // Pairs keep registration order (a before b), so lookups and report order are stable.
    next_.clear();
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        for (std::size_t j = i + 1; j < scratch_.size(); ++j) {
            Collider2D* a = scratch_[i];
            Collider2D* b = scratch_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->node() == &b->node()) continue;
            const Vec4& ba = bounds_[i];
            const Vec4& bb = bounds_[j];
            if (ba.z < bb.x || bb.z < ba.x || ba.w < bb.y || bb.w < ba.y) continue;
            if (a->Overlaps(*b)) next_.push_back(Contact{a, b});
        }
    }
    auto contains = [](const std::vector<Contact>& list, const Contact& c) {
        return std::any_of(list.begin(), list.end(), [&](const Contact& x) { return x.a == c.a && x.b == c.b; });
    };
    // Swapped, not copied, so a steady frame allocates nothing. Handlers below may destroy colliders,
    // which edits contacts_; the loops read previous_ and next_.
    previous_.swap(contacts_);
    contacts_ = next_;
    // Exits first, so a handler that re-shows something on enter wins over one that hides it.
    for (const Contact& c : previous_) {
        if (!contains(next_, c) && !c.a->IsDestroyed() && !c.b->IsDestroyed()) Report(false, *c.a, *c.b);
    }
    for (const Contact& c : next_) {
        if (!contains(previous_, c) && !c.a->IsDestroyed() && !c.b->IsDestroyed()) Report(true, *c.a, *c.b);
    }
}

void TriggerSystem::OnComponentDestroyed(Component& component) {
    auto* collider = dynamic_cast<Collider2D*>(&component);
    if (collider == nullptr) return;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
    // The collider's memory goes at the end of the frame: report its exits now, while it can be read.
    std::vector<Contact> gone;
    for (const Contact& c : contacts_) {
        if (c.a == collider || c.b == collider) gone.push_back(c);
    }
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [collider](const Contact& c) { return c.a == collider || c.b == collider; }),
                    contacts_.end());
    for (const Contact& c : gone) Report(false, *c.a, *c.b);
}

}  // namespace engine

#pragma once
// Interpolations from a property's current value to a target over a duration, advanced once a frame.
// A newer tween of the same property on the same target takes over; tweens die with their target.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/core/Curve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TakeOverIndex.h"
#include "engine/tween/Tweenable.h"

namespace engine {

class Component;
class Node;
class TweenManager;
class World;

// The world's tweens, made the first time a world asks for them.
TweenManager& Tweens(World& world);

enum class TweenProperty : std::uint8_t { WorldPosition, LocalPosition, LocalX, LocalY, LocalZ, LocalScale, Float, Color, Alpha };

// A move-only handle that configures and queries one tween. Dropping it leaves the tween running.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}
    TweenHandle(TweenHandle&& other) noexcept
        : manager_(std::exchange(other.manager_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    TweenHandle& operator=(TweenHandle&& other) noexcept {
        manager_ = std::exchange(other.manager_, nullptr);
        id_ = std::exchange(other.id_, 0);
        return *this;
    }
    TweenHandle(const TweenHandle&) = delete;
    TweenHandle& operator=(const TweenHandle&) = delete;

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // An editor curve replaces the easing: progress in [0, 1] maps to the curve's value.
    TweenHandle& SetCurve(Curve curve);
    TweenHandle& OnComplete(std::function<void()> callback);
    void Kill();
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] std::uint64_t Id() const { return id_; }

private:
    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
};

// A world system: it advances at frame step 7 and drops a node's or component's tweens as they go.
class TweenManager final : public WorldSystem {
public:
    TweenHandle MoveWorld(Node& node, const Vec3& target, float duration);
    TweenHandle MoveLocal(Node& node, const Vec3& target, float duration);
    // One local axis alone (0 x, 1 y, 2 z).
    TweenHandle MoveLocalAxis(Node& node, int axis, float target, float duration);
    TweenHandle MoveLocalY(Node& node, float target, float duration) { return MoveLocalAxis(node, 1, target, duration); }
    TweenHandle ScaleLocal(Node& node, const Vec3& target, float duration);
    // Colour and alpha share one property, so a fade takes over from a colour tween and back.
    TweenHandle ColorTo(Component& owner, TweenableColor& target, const Color& to, float duration);
    TweenHandle FadeTo(Component& owner, TweenableColor& target, float alpha, float duration);
    TweenHandle FloatTo(Component& owner, TweenableFloat& target, float to, float duration);

    void Advance(float dt);
    void Animate(World& /*world*/, float dt) override { Advance(dt); }
    void OnNodeDestroyed(Node& node) override { RemoveNode(node); }
    void OnComponentDestroyed(Component& component) override { RemoveComponent(component); }
    void Kill(std::uint64_t id);
    void KillAll(const Node& node);
    void RemoveNode(const Node& node);
    void RemoveComponent(const Component& component);
    [[nodiscard]] bool IsActive(std::uint64_t id) const;
    [[nodiscard]] std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    // What Advance touches every frame, kept small and trivially copyable; the rare curve and
    // completion callback live in `extras_`.
    struct Tween {
        std::uint64_t id = 0;
        void* target = nullptr;        // the Node, TweenableColor or TweenableFloat, by property
        Component* owner = nullptr;    // colour and float tweens: the component they die with
        const Curve* curve = nullptr;  // owned by the tween's extras
        Vec4 from{0.0f};
        Vec4 to{0.0f};
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        TweenProperty property = TweenProperty::LocalPosition;
        Ease ease = kDefaultEase;
        std::uint8_t axis = 0;
        bool started = false;
        bool dead = false;
        bool hasExtras = false;
    };
    struct Extras {
        std::uint64_t id = 0;
        std::shared_ptr<const Curve> curve;
        std::function<void()> onComplete;
    };

    TweenHandle Add(Tween tween);
    Tween* Find(std::uint64_t id);
    [[nodiscard]] const Tween* Find(std::uint64_t id) const;
    Extras& ExtrasOf(Tween& tween);
    [[nodiscard]] static Vec4 Read(const Tween& tween);
    void MarkDead(Tween& tween);
    // Drops dead tweens once they are a good share of the array, so removal costs O(1) amortised.
    void CompactIfWorthIt();

    // In creation order, so sorted by id; dead tweens stay until the next compaction.
    std::vector<Tween> tweens_;
    std::vector<Extras> extras_;  // sorted by id
    TakeOverIndex running_;
    std::size_t deadCount_ = 0;
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine

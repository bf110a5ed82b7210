#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Properties that write the same value: a newer one stops the older where it is.
int Group(TweenProperty property, int axis) {
    switch (property) {
        case TweenProperty::WorldPosition:
        case TweenProperty::LocalPosition: return 0;
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        case TweenProperty::LocalZ: return 1 + axis;
        case TweenProperty::LocalScale: return 4;
        case TweenProperty::Float: return 5;
        case TweenProperty::Color:
        case TweenProperty::Alpha: return 6;
    }
    return 7;
}

const void* TargetOf(const TweenManager* /*unused*/, TweenProperty property, const Node* node,
                     const TweenableColor* color, const TweenableFloat* value) {
    if (property == TweenProperty::Color || property == TweenProperty::Alpha) return color;
    if (property == TweenProperty::Float) return value;
    return node;
}

Vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (manager_ != nullptr) {
        if (auto* t = manager_->Find(id_)) t->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (manager_ != nullptr) {
        if (auto* t = manager_->Find(id_)) t->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetCurve(Curve curve) {
    if (manager_ != nullptr) {
        if (auto* t = manager_->Find(id_)) t->curve = std::make_shared<const Curve>(std::move(curve));
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (manager_ != nullptr) {
        if (auto* t = manager_->Find(id_)) t->onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::Kill() {
    if (manager_ != nullptr) manager_->Kill(id_);
}

bool TweenHandle::IsActive() const { return manager_ != nullptr && manager_->IsActive(id_); }

TweenHandle TweenManager::Add(Tween tween) {
    const void* target = TargetOf(this, tween.property, tween.node, tween.color, tween.value);
    const int group = Group(tween.property, tween.axis);
    for (Tween& other : tweens_) {
        if (other.dead) continue;
        if (TargetOf(this, other.property, other.node, other.color, other.value) == target &&
            Group(other.property, other.axis) == group)
            other.dead = true;
    }
    tween.id = nextId_++;
    const std::uint64_t id = tween.id;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

TweenHandle TweenManager::MoveWorld(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::WorldPosition;
    t.node = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocal(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::LocalPosition;
    t.node = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocalAxis(Node& node, int axis, float target, float duration) {
    Tween t;
    t.property = axis == 0 ? TweenProperty::LocalX : axis == 1 ? TweenProperty::LocalY : TweenProperty::LocalZ;
    t.axis = std::clamp(axis, 0, 2);
    t.node = &node;
    t.to = Vec4(target);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::ScaleLocal(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::LocalScale;
    t.node = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::ColorTo(Component& owner, TweenableColor& target, const Color& to, float duration) {
    Tween t;
    t.property = TweenProperty::Color;
    t.owner = &owner;
    t.color = &target;
    t.to = FromColor(to);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::FadeTo(Component& owner, TweenableColor& target, float alpha, float duration) {
    Tween t;
    t.property = TweenProperty::Alpha;
    t.owner = &owner;
    t.color = &target;
    t.to = Vec4(alpha);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::FloatTo(Component& owner, TweenableFloat& target, float to, float duration) {
    Tween t;
    t.property = TweenProperty::Float;
    t.owner = &owner;
    t.value = &target;
    t.to = Vec4(to);
    t.duration = duration;
    return Add(std::move(t));
}

Vec4 TweenManager::Read(const Tween& t) const {
    switch (t.property) {
        case TweenProperty::WorldPosition: return Vec4(t.node->position(), 0.0f);
        case TweenProperty::LocalPosition: return Vec4(t.node->localPosition(), 0.0f);
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        case TweenProperty::LocalZ: return Vec4(t.node->localPosition()[t.axis]);
        case TweenProperty::LocalScale: return Vec4(t.node->localScale(), 0.0f);
        case TweenProperty::Float: return Vec4(t.value->GetTweenFloat());
        case TweenProperty::Color: return FromColor(t.color->GetTweenColor());
        case TweenProperty::Alpha: return Vec4(t.color->GetTweenColor().a);
    }
    return Vec4(0.0f);
}

void TweenManager::Apply(Tween& t, const Vec4& v) {
    switch (t.property) {
        case TweenProperty::WorldPosition: t.node->SetPosition(Vec3(v)); break;
        case TweenProperty::LocalPosition: t.node->SetLocalPosition(Vec3(v)); break;
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        case TweenProperty::LocalZ: {
            Vec3 p = t.node->localPosition();
            p[t.axis] = v.x;
            t.node->SetLocalPosition(p);
            break;
        }
        case TweenProperty::LocalScale: t.node->SetLocalScale(Vec3(v)); break;
        case TweenProperty::Float: t.value->SetTweenFloat(v.x); break;
        case TweenProperty::Color: t.color->SetTweenColor(ToColor(v)); break;
        case TweenProperty::Alpha: {
            Color c = t.color->GetTweenColor();
            c.a = v.x;
            t.color->SetTweenColor(c);
            break;
        }
    }
}

void TweenManager::Advance(float dt) {
    advancing_ = true;
    // Tweens added by completion callbacks start advancing next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead) continue;
        tweens_[i].elapsed += dt;
        if (tweens_[i].elapsed < tweens_[i].delay) continue;
        if (!tweens_[i].started) {
            tweens_[i].started = true;
            tweens_[i].from = Read(tweens_[i]);
        }
        Tween& t = tweens_[i];
        const float progress = t.duration <= 0.0f ? 1.0f : std::min(1.0f, (t.elapsed - t.delay) / t.duration);
        const float eased = t.curve ? t.curve->Evaluate(progress) : Evaluate(t.ease, progress);
        Apply(t, progress >= 1.0f && !t.curve ? t.to : t.from + (t.to - t.from) * eased);
        if (progress >= 1.0f) {
            t.dead = true;
            std::function<void()> done = std::move(t.onComplete);
            if (done) done();  // may add tweens: `t` is not touched after this
        }
    }
    advancing_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }), tweens_.end());
}

TweenManager::Tween* TweenManager::Find(std::uint64_t id) {
    for (Tween& t : tweens_) {
        if (t.id == id && !t.dead) return &t;
    }
    return nullptr;
}

const TweenManager::Tween* TweenManager::Find(std::uint64_t id) const {
    for (const Tween& t : tweens_) {
        if (t.id == id && !t.dead) return &t;
    }
    return nullptr;
}

void TweenManager::Kill(std::uint64_t id) {
    if (Tween* t = Find(id)) t->dead = true;
}

void TweenManager::KillAll(const Node& node) {
    for (Tween& t : tweens_) {
        if (t.node == &node) t.dead = true;
    }
}

void TweenManager::RemoveNode(const Node& node) {
    for (Tween& t : tweens_) {
        if (t.node == &node || (t.owner != nullptr && &t.owner->node() == &node)) t.dead = true;
    }
    if (!advancing_) {
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                      tweens_.end());
    }
}

void TweenManager::RemoveComponent(const Component& component) {
    for (Tween& t : tweens_) {
        if (t.owner == &component) t.dead = true;
    }
}

bool TweenManager::IsActive(std::uint64_t id) const { return Find(id) != nullptr; }

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

}  // namespace engine

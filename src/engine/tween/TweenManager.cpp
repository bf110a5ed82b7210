/*
 * Runs timed changes of node transforms, colours and floats, writing each new value straight into
 * its target. The starting calls fill a record and pass it to Add, which gives it a rising id and
 * ends the running tween of the same target and group. Advance then reads the start value once the
 * delay is over, eases the progress and applies the result. Ended tweens are only flagged, and
 * CompactIfWorthIt removes them later, so handles keep an id and look it up instead of holding a
 * pointer. Both arrays must stay sorted by id, because the lookups are binary searches.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include <tweeny/easing.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

TweenManager& Tweens(World& world) {
    if (auto* tweens = world.GetSystem<TweenManager>()) return *tweens;
    return world.AddSystem(std::make_unique<TweenManager>());
}

namespace {

// Properties that write the same value: a newer one stops the older where it is.
int Group(TweenProperty property, int axis) {
    switch (property) {
        case TweenProperty::WorldPosition:
        case TweenProperty::LocalPosition: return 0;
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        // Each axis has its own group, so a tween of x (group 1) and one of y (group 2) can run on
        // the same node together.
        case TweenProperty::LocalZ: return 1 + axis;
        case TweenProperty::LocalScale: return 4;
        case TweenProperty::Float: return 5;
        case TweenProperty::Color:
        case TweenProperty::Alpha: return 6;
    }
    return 7;
}

// Add and MarkDead both build their key here, so a tween's property, axis and target must not
// change while it runs, or its index entry would not be found again.
TakeOverIndex::Key KeyOf(TweenProperty property, int axis, const void* target) {
    return TakeOverIndex::Key{target, Group(property, axis)};
}

// The default easing inlined: the formula Evaluate runs for it, without the call and the switch.
float Eased(Ease ease, const Curve* curve, float progress) {
    if (curve != nullptr) return curve->Evaluate(progress);
    // Only progress strictly between 0 and 1 takes the short path; 0.5 gives 0.75. The ends go
    // through Evaluate.
    if (ease == kDefaultEase && progress > 0.0f && progress < 1.0f) {
        return tweeny::easing::quadraticOut.run(progress, 0.0f, 1.0f);
    }
    return Evaluate(ease, progress);
}

Vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

// The setters look the tween up by id on each call and do nothing once it has ended, so a chain of
// calls on an old or empty handle has no effect.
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
        if (auto* t = manager_->Find(id_)) {
            auto shared = std::make_shared<const Curve>(std::move(curve));
            // The record keeps a raw pointer to stay trivially copyable, while the extras own the
            // curve. Inserting or moving extras does not move the curve itself, so the pointer
            // stays valid.
            t->curve = shared.get();
            manager_->ExtrasOf(*t).curve = std::move(shared);
        }
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (manager_ != nullptr) {
        if (auto* t = manager_->Find(id_)) manager_->ExtrasOf(*t).onComplete = std::move(callback);
    }
    return *this;
}

// Ends the tween where it is: the target value is not written and the completion callback is not
// called.
void TweenHandle::Kill() {
    if (manager_ != nullptr) manager_->Kill(id_);
}

bool TweenHandle::IsActive() const { return manager_ != nullptr && manager_->IsActive(id_); }

// Ids only grow and records are only appended, which keeps `tweens_` sorted without a sort. The
// start value is not read here but in Advance, when the delay has passed.
TweenHandle TweenManager::Add(Tween tween) {
    tween.id = nextId_++;
    const std::uint64_t replaced = running_.Exchange(KeyOf(tween.property, tween.axis, tween.target), tween.id);
    if (replaced != 0) {
        if (Tween* old = Find(replaced)) {
            old->dead = true;  // its index entry already names the newer tween
            ++deadCount_;
        }
    }
    const std::uint64_t id = tween.id;
    tweens_.push_back(tween);
    return TweenHandle(this, id);
}

TweenHandle TweenManager::MoveWorld(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::WorldPosition;
    t.target = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocal(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::LocalPosition;
    t.target = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocalAxis(Node& node, int axis, float target, float duration) {
    Tween t;
    t.property = axis == 0 ? TweenProperty::LocalX : axis == 1 ? TweenProperty::LocalY : TweenProperty::LocalZ;
    t.axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    t.target = &node;
    // The number fills all four lanes, but single-value properties use only x.
    t.to = Vec4(target);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::ScaleLocal(Node& node, const Vec3& target, float duration) {
    Tween t;
    t.property = TweenProperty::LocalScale;
    t.target = &node;
    t.to = Vec4(target, 0.0f);
    t.duration = duration;
    return Add(std::move(t));
}

// The owner is stored beside the target because a TweenableColor does not tell which component it
// belongs to, and RemoveComponent needs to know.
TweenHandle TweenManager::ColorTo(Component& owner, TweenableColor& target, const Color& to, float duration) {
    Tween t;
    t.property = TweenProperty::Color;
    t.owner = &owner;
    t.target = &target;
    t.to = FromColor(to);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::FadeTo(Component& owner, TweenableColor& target, float alpha, float duration) {
    Tween t;
    t.property = TweenProperty::Alpha;
    t.owner = &owner;
    t.target = &target;
    t.to = Vec4(alpha);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenManager::FloatTo(Component& owner, TweenableFloat& target, float to, float duration) {
    Tween t;
    t.property = TweenProperty::Float;
    t.owner = &owner;
    t.target = &target;
    t.to = Vec4(to);
    t.duration = duration;
    return Add(std::move(t));
}

namespace {
constexpr std::size_t kPrefetchAhead = 16;

// These casts undo the void pointer, so the pointer stored must have had exactly this type. A
// component passed as itself instead of as its TweenableColor base could have a different address.
Node& NodeOf(const void* target) { return *static_cast<Node*>(const_cast<void*>(target)); }
TweenableColor& ColorOf(const void* target) { return *static_cast<TweenableColor*>(const_cast<void*>(target)); }
TweenableFloat& FloatOf(const void* target) { return *static_cast<TweenableFloat*>(const_cast<void*>(target)); }
bool TargetsNode(TweenProperty p) { return p != TweenProperty::Float && p != TweenProperty::Color && p != TweenProperty::Alpha; }

// Internal linkage, called from one place: the compiler folds it into the frame loop.
void Apply(TweenProperty property, void* target, int axis, const Vec4& v) {
    switch (property) {
        case TweenProperty::WorldPosition: NodeOf(target).SetPosition(Vec3(v)); break;
        case TweenProperty::LocalPosition: NodeOf(target).SetLocalPosition(Vec3(v)); break;
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        case TweenProperty::LocalZ: {
            Node& node = NodeOf(target);
            // The position is read afresh and one axis replaced, so tweens on the other axes and
            // moves made by other code are kept.
            Vec3 p = node.localPosition();
            p[axis] = v.x;
            node.SetLocalPosition(p);
            break;
        }
        case TweenProperty::LocalScale: NodeOf(target).SetLocalScale(Vec3(v)); break;
        case TweenProperty::Float: FloatOf(target).SetTweenFloat(v.x); break;
        case TweenProperty::Color: ColorOf(target).SetTweenColor(ToColor(v)); break;
        case TweenProperty::Alpha: {
            TweenableColor& colour = ColorOf(target);
            // Only alpha is replaced, so a red, green or blue set during the fade is kept.
            Color c = colour.GetTweenColor();
            c.a = v.x;
            colour.SetTweenColor(c);
            break;
        }
    }
}

}  // namespace

// Returns the current value in the same lanes that the starting calls use for `to`, since Advance
// interpolates lane by lane. A new property needs a matching case here, in Apply and in Group.
Vec4 TweenManager::Read(const Tween& t) {
    switch (t.property) {
        case TweenProperty::WorldPosition: return Vec4(NodeOf(t.target).position(), 0.0f);
        case TweenProperty::LocalPosition: return Vec4(NodeOf(t.target).localPosition(), 0.0f);
        case TweenProperty::LocalX:
        case TweenProperty::LocalY:
        case TweenProperty::LocalZ: return Vec4(NodeOf(t.target).localPosition()[t.axis]);
        case TweenProperty::LocalScale: return Vec4(NodeOf(t.target).localScale(), 0.0f);
        case TweenProperty::Float: return Vec4(FloatOf(t.target).GetTweenFloat());
        case TweenProperty::Color: return FromColor(ColorOf(t.target).GetTweenColor());
        case TweenProperty::Alpha: return Vec4(ColorOf(t.target).GetTweenColor().a);
    }
    return Vec4(0.0f);
}

void TweenManager::MarkDead(Tween& t) {
    // A second call must not count the tween twice, as `deadCount_` decides when to compact and
    // what ActiveCount returns.
    if (t.dead) return;
    t.dead = true;
    ++deadCount_;
    running_.Erase(KeyOf(t.property, t.axis, t.target), t.id);
}

// Finds or creates the extras of a tween, inserting at the sorted place. The reference holds only
// until the next insertion or compaction.
TweenManager::Extras& TweenManager::ExtrasOf(Tween& t) {
    auto it = std::lower_bound(extras_.begin(), extras_.end(), t.id, [](const Extras& e, std::uint64_t id) { return e.id < id; });
    if (it == extras_.end() || it->id != t.id) {
        it = extras_.insert(it, Extras{});
        it->id = t.id;
        t.hasExtras = true;
    }
    return *it;
}

void TweenManager::Advance(float dt) {
    advancing_ = true;
    // Tweens added by completion callbacks start advancing next frame.
    const std::size_t count = tweens_.size();
    // Indexing instead of iterators lets callbacks append to `tweens_`, which may reallocate it.
    // Compaction is held back during the loop, so the indices keep their meaning.
    for (std::size_t i = 0; i < count; ++i) {
        // The records are read in order, their targets are not: ask for a target's line a few
        // tweens ahead, so that thousands of nodes out of cache do not stall each write in turn.
        if (i + kPrefetchAhead < count) __builtin_prefetch(tweens_[i + kPrefetchAhead].target, 1);
        Tween& t = tweens_[i];
        // It may have been replaced or killed by a callback earlier in this same pass.
        if (t.dead) continue;
        t.elapsed += dt;
        if (t.elapsed < t.delay) continue;
        if (!t.started) {
            // Reading this late means a delayed tween starts from the value its target has when
            // the delay ends, not when it was created.
            t.started = true;
            t.from = Read(t);
        }
        // `elapsed` includes the delay: with a delay of 0.5 and a duration of 2, an elapsed time
        // of 1.5 gives 0.5. A zero or negative duration finishes at once and avoids the division.
        const float progress = t.duration <= 0.0f ? 1.0f : std::min(1.0f, (t.elapsed - t.delay) / t.duration);
        const float eased = Eased(t.ease, t.curve, progress);
        // The last step writes `to` itself, free of rounding. With a curve the final value is the
        // curve's, which need not end at 1.
        const bool ends = progress >= 1.0f && t.curve == nullptr;
        if (t.property == TweenProperty::Float) {
            // The commonest kind on its own path: one lane of the same arithmetic, no dispatch.
            FloatOf(t.target).SetTweenFloat(ends ? t.to.x : t.from.x + (t.to.x - t.from.x) * eased);
        } else {
            Apply(t.property, t.target, t.axis, ends ? t.to : t.from + (t.to - t.from) * eased);
        }
        if (progress >= 1.0f) {
            // Marked before the callback runs, so the callback sees this tween as inactive and can
            // start another on the same target.
            MarkDead(t);
            if (t.hasExtras) {
                // Moved into a local first, because the callback may add extras and reallocate the
                // array that held it.
                std::function<void()> done = std::move(ExtrasOf(t).onComplete);
                if (done) done();  // may add tweens: `t` is not touched after this
            }
        }
    }
    advancing_ = false;
    CompactIfWorthIt();
}

void TweenManager::CompactIfWorthIt() {
    // Waits until a quarter of the records are dead: of 100, 24 dead ones stay and the 25th
    // triggers the removal. Inside Advance it does nothing, since moving records would upset the
    // loop.
    if (advancing_ || deadCount_ == 0 || deadCount_ * 4 < tweens_.size()) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }), tweens_.end());
    deadCount_ = 0;
    if (!extras_.empty()) {
        // Runs after the tweens are compacted, so Find searches the new array and the extras of
        // ended tweens are released, along with their curves and callbacks.
        extras_.erase(std::remove_if(extras_.begin(), extras_.end(), [this](const Extras& e) { return Find(e.id) == nullptr; }),
                      extras_.end());
    }
}

TweenManager::Tween* TweenManager::Find(std::uint64_t id) {
    return const_cast<Tween*>(static_cast<const TweenManager*>(this)->Find(id));
}

const TweenManager::Tween* TweenManager::Find(std::uint64_t id) const {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id, [](const Tween& t, std::uint64_t v) { return t.id < v; });
    // A dead tween counts as missing even while its record is still stored. Ids start at 1, so the
    // 0 of an empty handle is not found.
    return it != tweens_.end() && it->id == id && !it->dead ? &*it : nullptr;
}

void TweenManager::Kill(std::uint64_t id) {
    if (Tween* t = Find(id)) MarkDead(*t);
    CompactIfWorthIt();
}

// Ends only tweens that drive the node itself; colour and float tweens of its components go on.
void TweenManager::KillAll(const Node& node) {
    for (Tween& t : tweens_) {
        if (TargetsNode(t.property) && t.target == &node) MarkDead(t);
    }
    // Compacting waits until the loop is done, as it would move records during the iteration.
    CompactIfWorthIt();
}

void TweenManager::RemoveNode(const Node& node) {
    for (Tween& t : tweens_) {
        if ((TargetsNode(t.property) && t.target == &node) || (t.owner != nullptr && &t.owner->node() == &node)) MarkDead(t);
    }
    CompactIfWorthIt();
}

void TweenManager::RemoveComponent(const Component& component) {
    for (Tween& t : tweens_) {
        // Only the address is compared; the component itself is not read.
        if (t.owner == &component) MarkDead(t);
    }
    CompactIfWorthIt();
}

bool TweenManager::IsActive(std::uint64_t id) const { return Find(id) != nullptr; }

std::size_t TweenManager::ActiveCount() const { return tweens_.size() - deadCount_; }

}  // namespace engine

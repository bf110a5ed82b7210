/*
 * Drives node properties from keyframed curves and puts them back when disabled. OnEnable starts
 * the idle clip and SetTrigger switches to another; both go through Play, which samples at once,
 * while Update advances time_ and samples again. Sampled values pass through Write, which records
 * a property in saved_ before its first change, and RestoreAll plays those records back. clip_
 * points into the controller, so it must be reset whenever the controller is replaced.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweenable.h"

namespace engine {

namespace {

// The result follows the node's component order, which is how Set matches saved alphas to their
// components again.
std::vector<TweenableColor*> ColourTargets(Node& node) {
    std::vector<TweenableColor*> out;
    for (const auto& c : node.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* target = dynamic_cast<TweenableColor*>(c.get())) out.push_back(target);
    }
    return out;
}

// The number of values depends on the property: two for Scale, one per colour component for Alpha
// (none if the node has none), and one for the rest.
std::vector<float> Read(Node& node, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::PositionX: return {node.localPosition().x};
        case AnimatedProperty::PositionY: return {node.localPosition().y};
        case AnimatedProperty::ScaleX: return {node.localScale().x};
        case AnimatedProperty::ScaleY: return {node.localScale().y};
        case AnimatedProperty::Scale: return {node.localScale().x, node.localScale().y};
        case AnimatedProperty::RotationZ: return {node.localEulerAngles().z};
        case AnimatedProperty::Alpha: {
            std::vector<float> alphas;
            for (TweenableColor* t : ColourTargets(node)) alphas.push_back(t->GetTweenColor().a);
            return alphas;
        }
    }
    return {};
}

void Set(Node& node, AnimatedProperty property, const std::vector<float>& v) {
    Vec3 p = node.localPosition();
    Vec3 s = node.localScale();
    switch (property) {
        case AnimatedProperty::PositionX: node.SetLocalPosition({v[0], p.y, p.z}); break;
        case AnimatedProperty::PositionY: node.SetLocalPosition({p.x, v[0], p.z}); break;
        case AnimatedProperty::ScaleX: node.SetLocalScale({v[0], s.y, s.z}); break;
        case AnimatedProperty::ScaleY: node.SetLocalScale({s.x, v[0], s.z}); break;
        case AnimatedProperty::Scale: node.SetLocalScale({v[0], v.size() > 1 ? v[1] : v[0], s.z}); break;
        case AnimatedProperty::RotationZ: {
            const Vec3 e = node.localEulerAngles();
            node.SetLocalEulerAngles({e.x, e.y, v[0]});
            break;
        }
        case AnimatedProperty::Alpha: {
            const auto targets = ColourTargets(node);
            for (std::size_t i = 0; i < targets.size(); ++i) {
                Color c = targets[i]->GetTweenColor();
                // When the counts differ, for instance because a component was added since the
                // save, the first value goes to all targets. An animated write passes equal
                // values, so either branch gives the same result.
                c.a = v.size() == targets.size() ? v[i] : v[0];
                targets[i]->SetTweenColor(c);
            }
            break;
        }
    }
}

}  // namespace

void Animator::Fields(FieldList& f) {
    f.Add("controller", controller);
    f.Add("speed", speed);
}

// Restoring comes first so that the new controller's clips record the node's own values, not
// animated ones. The assignment may free the clip that clip_ points to; OnEnable clears that
// pointer before anything reads it.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    const bool running = isActiveAndEnabled();
    if (running) RestoreAll();
    controller.value = std::move(value);
    if (running) OnEnable();
}

const std::string& Animator::currentClip() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string kNone;
    return clip_ != nullptr ? clip_->name : kNone;
}

void Animator::OnEnable() {
    clip_ = nullptr;
    time_ = 0.0f;
    if (!controller || controller.get()->idleClip.empty()) return;
    Play(controller.get()->FindClip(controller.get()->idleClip));
}

void Animator::SetTrigger(std::string_view name) {
    if (!isActiveAndEnabled()) {
        Log::Info(node().name() + ": Animator trigger '" + std::string(name) + "' ignored while disabled");
        return;
    }
    if (!controller) {
        Log::Warning(node().name() + ": Animator has no controller; trigger '" + std::string(name) + "' ignored");
        return;
    }
    const AnimatorClip* clip = controller.get()->ClipForTrigger(name);
    if (clip == nullptr) {
        Log::Warning(node().name() + ": Animator (" + controller.path + "): unknown trigger '" + std::string(name) + "'");
        return;
    }
    Play(clip);
}

void Animator::Play(const AnimatorClip* clip) {
    clip_ = clip;
    time_ = 0.0f;
    // The first frame's values show at once, not a frame late.
    if (clip_ != nullptr) Sample();
}

void Animator::Update(float dt) {
    if (clip_ == nullptr) return;
    time_ += dt * speed;
    if (time_ < clip_->length) {
        Sample();
        return;
    }
    if (clip_->loop && clip_->length > 0.0f) {
        // Keeps the overshoot so the loop stays in rhythm: with a length of 1.0, a time of 1.3
        // continues at 0.3.
        time_ = std::fmod(time_, clip_->length);
        Sample();
        return;
    }
    // A one-shot clip ends on its last values, then the idle clip takes over if there is one.
    time_ = clip_->length;
    // A long frame can jump past the end, so the clip is sampled at exactly its length to land on
    // its final values.
    Sample();
    const AnimatorClip* idle =
        controller && !controller.get()->idleClip.empty() ? controller.get()->FindClip(controller.get()->idleClip) : nullptr;
    // An idle clip that does not loop would otherwise restart itself each time it ended; it stops
    // on its last values instead.
    if (idle != nullptr && idle != clip_) {
        Play(idle);
    } else {
        clip_ = nullptr;
    }
}

void Animator::Sample() {
    for (const AnimatorCurve& curve : clip_->curves) {
        Node* target = curve.path.empty() ? &node() : node().Find(curve.path);
        if (target == nullptr) {
            // Sampling runs every frame, so a missing path is logged once per animator. The list
            // is not cleared on disable, so enabling again does not repeat the warning.
            if (std::find(warnedPaths_.begin(), warnedPaths_.end(), curve.path) == warnedPaths_.end()) {
                warnedPaths_.push_back(curve.path);
                Log::Warning(node().name() + ": Animator clip '" + clip_->name + "': no node at '" + curve.path + "'");
            }
            continue;
        }
        Write(*target, curve.path, curve.property, curve.curve.Evaluate(time_));
    }
}

void Animator::Write(Node& target, const std::string& path, AnimatedProperty property, float value) {
    const bool known = std::any_of(saved_.begin(), saved_.end(),
                                   [&](const Saved& s) { return s.path == path && s.property == property; });
    // Only the first write records, since by the second the node already holds an animated value.
    if (!known) saved_.push_back(Saved{path, property, Read(target, property)});
    if (property == AnimatedProperty::Alpha && ColourTargets(target).empty()) return;
    // A curve yields one number but Scale takes x and y, so the value is passed twice.
    Set(target, property, {value, value});
}

// Suppose Scale was saved as (1, 1) and ScaleX later as 1.2. Going backwards writes 1.2 first and
// (1, 1) after it, so the node ends as it began; the other order would leave x at 1.2.
void Animator::RestoreAll() {
    // Newest first: an overlapping property saved later (scale.x after scale) holds an animated value.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        Node* target = it->path.empty() ? &node() : node().Find(it->path);
        if (target == nullptr || it->values.empty()) continue;
        Set(*target, it->property, it->values);
    }
    // Emptying the list makes the next enable record fresh values, including changes made to the
    // node in between.
    saved_.clear();
}

void Animator::OnDisable() {
    clip_ = nullptr;
    time_ = 0.0f;
    RestoreAll();
}

}  // namespace engine

/*
 * Turns playing animations into bone poses. SetAnimation builds an entry and hangs the outgoing
 * one below it as mixingFrom_, so running fades form a chain from newest to oldest. Update
 * advances the clocks along that chain and cuts it where a fade has finished. Apply then samples
 * down the chain, blends each older pose into the newer one and copies the result to the
 * skeleton's bones. Entries point into the SkeletonData, which data_ keeps alive.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A long chain of interrupted fades adds nothing visible; the oldest is dropped past this depth.
constexpr int kMaxMixDepth = 8;

using BonePose = AnimationState::BonePose;

// Needs at least one key, in ascending time order; callers test for empty lists first. Outside the
// keys the first or last value holds. Between a key of 10 at 1.0 s and one of 20 at 2.0 s, time
// 1.25 gives 10 + 10 * 0.25 = 12.5.
template <typename Key, typename Value, typename Get>
Value SampleKeys(const std::vector<Key>& keys, float time, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The two returns above leave a time strictly inside the key range, so this scan stops on a
    // valid index and next - 1 exists.
    std::size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const Key& k0 = keys[next - 1];
    const Key& k1 = keys[next];
    if (k0.interpolation == KeyInterpolation::Stepped) return get(k0);
    const float span = k1.time - k0.time;
    const float t = span > 0.0f ? (time - k0.time) / span : 1.0f;
    return get(k0) + (get(k1) - get(k0)) * t;
}

void SetupPose(const SkeletonData& data, std::vector<BonePose>& pose) {
    pose.resize(data.bones().size());
    for (std::size_t i = 0; i < pose.size(); ++i) {
        const BoneData& b = data.bones()[i];
        pose[i] = BonePose{b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

void SampleAnimation(const SkeletonData& data, const SkeletonAnimationData& animation, float time,
                     std::vector<BonePose>& pose) {
    // The pose buffer is reused between frames, so it is reset first; otherwise channels this
    // animation does not key would show old values.
    SetupPose(data, pose);
    for (const BoneTimeline& timeline : animation.timelines) {
        BonePose& p = pose[static_cast<std::size_t>(timeline.bone)];
        const BoneData& setup = data.bones()[static_cast<std::size_t>(timeline.bone)];
        // Rotation and translation keys are offsets added to the setup pose, while scale keys
        // multiply it: a setup scale of 2 with a key of 1.5 gives 3.
        if (!timeline.rotate.empty())
            p.rotation = setup.rotation + SampleKeys<RotateKey, float>(timeline.rotate, time,
                                                                       [](const RotateKey& k) { return k.angle; });
        if (!timeline.translate.empty()) {
            const Vec2 v = SampleKeys<VectorKey, Vec2>(timeline.translate, time, [](const VectorKey& k) { return k.value; });
            p.x = setup.x + v.x;
            p.y = setup.y + v.y;
        }
        if (!timeline.scale.empty()) {
            const Vec2 v = SampleKeys<VectorKey, Vec2>(timeline.scale, time, [](const VectorKey& k) { return k.value; });
            p.scaleX = setup.scaleX * v.x;
            p.scaleY = setup.scaleY * v.y;
        }
    }
}

// Signed difference in degrees, brought into -180 to 180. From 350 to 10 the raw difference is
// -340, which becomes 20, so a blend turns forward through 0 instead of back almost a full circle.
float ShortestTurn(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}

}  // namespace

float TrackEntry::AnimationTime() const {
    const float duration = animation_->duration;
    // Without this, a looping animation of zero length would reach fmod with a zero divisor and
    // yield NaN.
    if (duration <= 0.0f) return 0.0f;
    if (loop_) return std::fmod(trackTime_, duration);
    return std::min(trackTime_, duration);
}

bool TrackEntry::IsComplete() const {
    return !loop_ && trackTime_ >= animation_->duration;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const std::string who = logName_.empty() ? std::string("skeleton") : logName_;
    if (track != 0) {
        Log::Warning(who + ": only track 0 is supported; SetAnimation(" + std::to_string(track) + ", '" + name +
                     "') ignored");
        return nullptr;
    }
    if (!data_) {
        Log::Warning(who + ": no skeleton data; animation '" + name + "' ignored");
        return nullptr;
    }
    const SkeletonAnimationData* animation = data_->FindAnimation(name);
    if (animation == nullptr) {
        Log::Warning(who + ": unknown animation '" + name + "' ignored");
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation_ = animation;
    entry->loop_ = loop;
    if (current_) {
        entry->mixDuration_ = data_->MixTime(current_->animation().name, name);
        if (entry->mixDuration_ > 0.0f) {
            // Bound the chain of fades that rapid changes would build.
            TrackEntry* tail = current_.get();
            // At most seven steps lead to the eighth entry, and whatever lies below it is freed.
            // With the new entry on top the chain holds nine at most. On a shorter chain the reset
            // meets an empty pointer and does nothing.
            for (int depth = 1; tail->mixingFrom_ && depth < kMaxMixDepth; ++depth) tail = tail->mixingFrom_.get();
            tail->mixingFrom_.reset();
            entry->mixingFrom_ = std::move(current_);
        }
    }
    // If no fade took over the old entry, this assignment destroys it, and pointers to it become
    // invalid at once.
    current_ = std::move(entry);
    return current_.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track == 0 ? current_.get() : nullptr;
}

void AnimationState::ClearTrack(int track) {
    // Frees the whole fade chain as well; the next Apply then shows the setup pose.
    if (track == 0) current_.reset();
}

void AnimationState::Update(float dt) {
    if (!current_) return;
    for (TrackEntry* e = current_.get(); e != nullptr; e = e->mixingFrom_.get()) e->trackTime_ += dt;
    for (TrackEntry* e = current_.get(); e != nullptr; e = e->mixingFrom_.get()) {
        if (!e->mixingFrom_) continue;
        e->mixTime_ += dt;
        if (e->mixTime_ >= e->mixDuration_) {
            // The newer entry is fully faded in, so nothing below it contributes any more. Only
            // what e owns is freed, not e itself.
            e->mixingFrom_.reset();
            break;  // everything older went with it
        }
    }
}

void AnimationState::SamplePose(const TrackEntry& entry, std::size_t depth) const {
    if (poses_.size() <= depth) poses_.resize(depth + 1);
    SampleAnimation(*data_, entry.animation(), entry.AnimationTime(), poses_[depth]);
    const TrackEntry* from = entry.mixingFrom();
    if (from == nullptr || entry.mixDuration() <= 0.0f) return;
    // The older entry is resolved first, including its own unfinished fade, so an interrupted fade
    // continues from the blended pose it had reached.
    SamplePose(*from, depth + 1);
    // poses_ may have grown: take references only now.
    std::vector<BonePose>& out = poses_[depth];
    const std::vector<BonePose>& fromPose = poses_[depth + 1];
    // The share of the newer pose: 0.1 s into a 0.4 s fade gives 0.25, so three quarters of the
    // older pose remain.
    const float alpha = std::min(1.0f, entry.mixTime() / entry.mixDuration());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const BonePose& a = fromPose[i];
        BonePose& b = out[i];
        b.x = a.x + (b.x - a.x) * alpha;
        b.y = a.y + (b.y - a.y) * alpha;
        b.rotation = a.rotation + ShortestTurn(a.rotation, b.rotation) * alpha;
        b.scaleX = a.scaleX + (b.scaleX - a.scaleX) * alpha;
        b.scaleY = a.scaleY + (b.scaleY - a.scaleY) * alpha;
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    if (skeleton.data() == nullptr || !data_) return;
    if (!current_) {
        skeleton.SetBonesToSetupPose();
        return;
    }
    SamplePose(*current_, 0);
    const std::vector<BonePose>& pose = poses_[0];
    auto& bones = skeleton.bones();
    // Nothing here checks that the skeleton was built from the same data as this state, so both
    // sizes bound the loop.
    for (std::size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        bones[i].x = pose[i].x;
        bones[i].y = pose[i].y;
        bones[i].rotation = pose[i].rotation;
        bones[i].scaleX = pose[i].scaleX;
        bones[i].scaleY = pose[i].scaleY;
    }
}

}  // namespace engine

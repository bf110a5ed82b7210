#pragma once
// What plays on a skeleton: one track (track 0). Setting an animation replaces what plays and
// cross-fades from it over the data's mix time; the replaced animation keeps running during the fade.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace engine {

class TrackEntry {
public:
    [[nodiscard]] const SkeletonAnimationData& animation() const { return *animation_; }
    [[nodiscard]] bool loop() const { return loop_; }
    // Seconds since the entry started, before looping.
    [[nodiscard]] float trackTime() const { return trackTime_; }
    // The time sampled in the animation: wrapped when looping, held at the end otherwise.
    [[nodiscard]] float AnimationTime() const;
    // A non-looping entry that reached its end (a looping one never completes).
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] float mixDuration() const { return mixDuration_; }
    [[nodiscard]] float mixTime() const { return mixTime_; }
    // The entry being faded out, while the fade lasts.
    [[nodiscard]] const TrackEntry* mixingFrom() const { return mixingFrom_.get(); }

private:
    friend class AnimationState;
    const SkeletonAnimationData* animation_ = nullptr;
    bool loop_ = false;
    float trackTime_ = 0.0f;
    float mixDuration_ = 0.0f;
    float mixTime_ = 0.0f;
    std::unique_ptr<TrackEntry> mixingFrom_;
};

class AnimationState {
public:
    AnimationState() = default;
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces what plays on the track. An unknown name, or a track other than 0, is logged and
    // changes nothing (null is returned). The returned entry lives until it is replaced.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    [[nodiscard]] TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);

    // Advances time (already scaled by the caller's time scale) and the fades.
    void Update(float dt);
    // Poses the skeleton's bones: bones no animation keys keep their setup pose.
    void Apply(Skeleton& skeleton) const;

    [[nodiscard]] const SkeletonData* data() const { return data_.get(); }
    // Names the owner in log lines ("Hero/Body").
    void SetLogName(std::string name) { logName_ = std::move(name); }

    // A bone's local pose while entries are sampled and blended.
    struct BonePose {
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };

private:
    void SamplePose(const TrackEntry& entry, std::size_t depth) const;

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<TrackEntry> current_;
    std::string logName_;
    // One pose per depth of the fade chain, kept between frames so posing allocates nothing.
    mutable std::vector<std::vector<BonePose>> poses_;
};

}  // namespace engine

#pragma once
// A sound player on a node: one clip, loop, volume, pitch; play, pause, resume, stop. Each source
// owns a mixer channel for its lifetime. Its state (playing, paused, position) follows the frame
// clock, so it is the same with or without an audio device; without one it is simply silent.
//   source.clip = clipRef; source.volume = 0.5f; source.Play();
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

enum class AudioSourceState : std::int32_t { Stopped, Playing, Paused };

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    static constexpr const char* kTypeName = "AudioSource";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    // Editor values. Volume is clamped to 0..1 and pitch to 0.05..3 when they reach the mixer;
    // volume changes apply at once, pitch and loop changes at the next Play.
    AssetRef<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = false;  // plays when the source becomes enabled and active

    // Starts the clip from the beginning, cutting off what played. Without a clip it only stops.
    // A source that is disabled or on an inactive node logs a warning and stays stopped.
    void Play();
    // Pause keeps the position; UnPause (or Resume) goes on from it. Both do nothing in other states.
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    void Stop();

    [[nodiscard]] bool isPlaying() const { return state_ == AudioSourceState::Playing; }
    [[nodiscard]] bool isPaused() const { return state_ == AudioSourceState::Paused; }
    [[nodiscard]] AudioSourceState state() const { return state_; }
    // Seconds into the clip (wrapped when looping).
    [[nodiscard]] float time() const { return position_; }
    // The mixer channel owned by this source (-1 before it awoke).
    [[nodiscard]] int channel() const { return channel_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] float EffectiveVolume() const;
    [[nodiscard]] float EffectivePitch() const;
    void ReleaseChannel();

    AudioSourceState state_ = AudioSourceState::Stopped;
    float position_ = 0.0f;
    float playingPitch_ = 1.0f;
    bool playingLoop_ = false;
    std::shared_ptr<const AudioClip> playing_;  // the clip as it was when Play was called
    int channel_ = -1;
};

const EnumInfo& DescribeEnum(AudioSourceState);

}  // namespace engine

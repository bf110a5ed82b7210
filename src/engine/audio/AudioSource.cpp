/*
 * Plays one clip at a time on a channel borrowed from the device in Awake and given back in
 * OnDestroy or the destructor. The source keeps its own state and clock, advanced by Update, and
 * does not ask the mixer when a sound has ended. It therefore runs and stops the same way with the
 * device closed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3.0f;
}  // namespace

const EnumInfo& DescribeEnum(AudioSourceState) {
    static const EnumInfo info{"AudioSourceState", {{"Stopped", 0}, {"Playing", 1}, {"Paused", 2}}};
    return info;
}

AudioSource::~AudioSource() {
    ReleaseChannel();
}

void AudioSource::Fields(FieldList& f) {
    f.Add("clip", clip);
    f.Add("loop", loop);
    f.Add("volume", volume);
    f.Add("pitch", pitch);
    f.Add("mute", mute);
    f.Add("playOnAwake", playOnAwake);
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::EffectivePitch() const {
    // Clamping would let NaN through, so a pitch that is not finite plays at 1.
    return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

void AudioSource::Awake() {
    if (channel_ < 0) channel_ = AudioDevice::Instance().AcquireChannel();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning(node().name() + ": AudioSource.Play on a disabled or inactive source ignored");
        return;
    }
    // Comes before the clip test, so Play with no clip still ends the previous sound.
    Stop();
    if (!clip) return;
    // Clip, pitch and loop are fixed for this run; later changes wait for the next Play. Volume
    // and mute are read again in each Update.
    playing_ = clip.value;
    playingPitch_ = EffectivePitch();
    playingLoop_ = loop;
    position_ = 0.0f;
    state_ = AudioSourceState::Playing;
    if (!AudioDevice::Instance().Play(channel_, *playing_, loop, EffectiveVolume(), playingPitch_)) {
        // Undecodable content: logged by the device; the source does not pretend to play it.
        Stop();
    }
}

void AudioSource::Pause() {
    if (state_ != AudioSourceState::Playing) return;
    state_ = AudioSourceState::Paused;
    AudioDevice::Instance().Pause(channel_);
}

void AudioSource::UnPause() {
    if (state_ != AudioSourceState::Paused) return;
    state_ = AudioSourceState::Playing;
    AudioDevice::Instance().Resume(channel_);
}

void AudioSource::Stop() {
    // Halted before the clip is let go below, since that may free it.
    if (state_ != AudioSourceState::Stopped) AudioDevice::Instance().Halt(channel_);
    state_ = AudioSourceState::Stopped;
    position_ = 0.0f;
    playing_.reset();
}

void AudioSource::Update(float dt) {
    if (state_ != AudioSourceState::Playing || !playing_) return;
    AudioDevice::Instance().SetVolume(channel_, EffectiveVolume());
    const float length = playing_->length();
    // Counts seconds of the clip, not of real time: half a second at pitch 2 adds 1.
    position_ += dt * playingPitch_;
    // Also keeps a zero length away from the fmod below.
    if (length <= 0.0f) {
        Stop();
        return;
    }
    if (position_ < length) return;
    if (playingLoop_) {
        // Keeps the overshoot: 2.3 in a 2-second loop goes on from 0.3.
        position_ = std::fmod(position_, length);
    } else {
        Stop();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    ReleaseChannel();
}

void AudioSource::ReleaseChannel() {
    if (channel_ < 0) return;
    AudioDevice::Instance().ReleaseChannel(channel_);
    // Marks the channel as returned, so the destructor after OnDestroy does not release a number
    // another source may now hold.
    channel_ = -1;
}

}  // namespace engine

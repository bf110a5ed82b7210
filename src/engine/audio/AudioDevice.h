#pragma once
// The process-wide mixer behind every audio source: opened by the host when it has a device;
// closed (headless, tests, no device) every call is a no-op and sources play silently.
// Channels are handed out once per source and reused after the source goes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class AudioDevice {
public:
    static AudioDevice& Instance();

    // Opens the audio subsystem and the mixer; false with `error` when there is no device.
    bool Open(std::string& error);
    void Close();
    [[nodiscard]] bool IsOpen() const { return open_; }

    [[nodiscard]] int AcquireChannel();
    void ReleaseChannel(int channel);
    [[nodiscard]] int channelsInUse() const;

    // Starts `clip` on the channel, replacing what it played. False (logged) when the clip cannot
    // be decoded; true and silent when the device is closed.
    bool Play(int channel, const AudioClip& clip, bool loop, float volume, float pitch);
    // Decodes `clip` in full as Play would, without playing it: the seconds of sound it holds, or
    // a negative number with `error` set. Needs the device open (any driver, the dummy one too).
    [[nodiscard]] double Decode(const AudioClip& clip, std::string& error) const;
    void Pause(int channel);
    void Resume(int channel);
    void Halt(int channel);
    void SetVolume(int channel, float volume);
    // What the mixer itself reports; always false when closed.
    [[nodiscard]] bool IsChannelPlaying(int channel) const;

    // Holds every channel still while nobody sees the game (a minimised window), and lets go of
    // just those it held: a channel the game paused itself stays paused. The game runs no frame
    // in between, so nothing else changes the channels meanwhile.
    void Suspend();
    void Unsuspend();
    [[nodiscard]] bool IsSuspended() const { return suspended_; }

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    AudioDevice() = default;
    ~AudioDevice();

    bool open_ = false;
    std::uint64_t generation_ = 0;  // bumps on every open, so decoded samples of an older device are remade
    std::vector<bool> used_;
    int mixerChannels_ = 0;
    bool suspended_ = false;
    std::vector<int> heldChannels_;
};

}  // namespace engine

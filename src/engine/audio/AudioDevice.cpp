/*
 * Wraps the SDL_mixer library as one shared device that hands out channels and plays clips on
 * them. Channel ownership is kept in used_ apart from the mixer, so channels can be acquired while
 * the device is closed and stay owned across a reopen. Play decodes a clip the first time, caches
 * the result on the clip itself and adds a resampled copy for each new pitch. A generation number,
 * raised by each successful Open, tells samples of an earlier opening from current ones.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {

namespace {

// Read by clip samples as they are freed, possibly after the device object itself is gone.
std::atomic<bool> g_mixerOpen{false};

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kMinChannels = 16;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const {
        if (chunk == nullptr) return;
        // A channel still playing this chunk would read freed memory.
        if (g_mixerOpen.load()) {
            // An argument of -1 only asks for the number of channels and changes nothing.
            const int channels = Mix_AllocateChannels(-1);
            for (int c = 0; c < channels; ++c) {
                if (Mix_GetChunk(c) == chunk) Mix_HaltChannel(c);
            }
        }
        Mix_FreeChunk(chunk);
    }
};

using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

}  // namespace

struct PitchedChunk {
    float pitch = 1.0f;
    std::vector<Uint8> buffer;  // owned here; the chunk only points at it
    // Declared after the buffer so that it is destroyed first: its deleter halts the channels
    // playing it while the samples still exist.
    ChunkPtr chunk;
};

// The device's decoded copy of a clip, plus resampled copies for pitches other than 1.
struct AudioClipSamples {
    // The device's generation at decoding time; Play decodes again when the two differ.
    std::uint64_t generation = 0;
    ChunkPtr chunk;
    std::vector<std::unique_ptr<PitchedChunk>> pitched;
};

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(std::string& error) {
    if (open_) return true;
    // Without a sound card the sound system prints pages of its own errors; ours says it once.
    const platform::StderrSilence quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: no audio subsystem: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        // Failure undoes the earlier steps in reverse, so a later Open starts from the beginning.
        error = std::string("audio: no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    g_mixerOpen.store(true);
    ++generation_;
    // Sources may have acquired channels before the device opened, so the mixer must cover those
    // too: 20 entries in used_ ask for 20 channels, 3 entries for the minimum of 16.
    mixerChannels_ = Mix_AllocateChannels(std::max(kMinChannels, static_cast<int>(used_.size())));
    return true;
}

void AudioDevice::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    g_mixerOpen.store(false);
    // used_ is left alone, because the sources still own their channel numbers and go on using
    // them after a reopen.
    mixerChannels_ = 0;
    suspended_ = false;
    heldChannels_.clear();
}

int AudioDevice::AcquireChannel() {
    // The lowest free number is reused before the list grows, which keeps the mixer's channel
    // count small.
    auto free = std::find(used_.begin(), used_.end(), false);
    int channel = 0;
    if (free != used_.end()) {
        *free = true;
        channel = static_cast<int>(free - used_.begin());
    } else {
        used_.push_back(true);
        channel = static_cast<int>(used_.size()) - 1;
    }
    // Doubling avoids a reallocation for each new source: with 16 mixer channels, acquiring
    // channel 16 asks for max(17, 32) = 32.
    if (open_ && channel >= mixerChannels_) mixerChannels_ = Mix_AllocateChannels(std::max(channel + 1, mixerChannels_ * 2));
    return channel;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(used_.size())) return;
    // Halted before it is marked free, so the next owner does not inherit a sound still playing.
    Halt(channel);
    used_[static_cast<std::size_t>(channel)] = false;
}

int AudioDevice::channelsInUse() const {
    return static_cast<int>(std::count(used_.begin(), used_.end(), true));
}

namespace {

// Linear resampling of interleaved 16-bit frames; pitch 2 plays twice as fast (and an octave up).
std::unique_ptr<PitchedChunk> Resample(const Mix_Chunk& source, float pitch) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    auto out = std::make_unique<PitchedChunk>();
    out->pitch = pitch;
    if (format != AUDIO_S16SYS || channels <= 0) return out;  // the device was opened as S16; anything else stays silent
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    const std::size_t inFrames = source.alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
    // Pitch 2 turns 100 frames into 50, and pitch 0.5 turns them into 200. The pitch is a divisor,
    // so it must be above zero.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / static_cast<double>(pitch));
    out->buffer.resize(outFrames * sizeof(Sint16) * static_cast<std::size_t>(channels));
    auto* dst = reinterpret_cast<Sint16*>(out->buffer.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * static_cast<double>(pitch);
        // Each output frame blends two neighbouring input frames: at pitch 0.5, output frame 3
        // lies at 1.5, so it is halfway between input frames 1 and 2. The clamps make the last
        // input frame its own neighbour, so nothing is read past the end.
        const auto i0 = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = at - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b = in[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            dst[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    // The mixer keeps a pointer to these bytes and does not copy them, so the buffer must not be
    // resized from here on.
    out->chunk.reset(Mix_QuickLoad_RAW(out->buffer.data(), static_cast<Uint32>(out->buffer.size())));
    return out;
}

}  // namespace

double AudioDevice::Decode(const AudioClip& clip, std::string& error) const {
    if (!open_) {
        error = "audio: " + clip.name() + ": cannot decode without an audio device";
        return -1.0;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes_.data(), static_cast<int>(clip.bytes_.size()));
    // The 1 makes the loader close the stream, whether or not decoding succeeds. The chunk is
    // local, so the cache that Play uses is not touched.
    const ChunkPtr chunk(rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    if (!chunk) {
        error = "audio: " + clip.name() + ": cannot decode: " + Mix_GetError();
        return -1.0;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Decoded data is in the device's format: 44100 Hz, 2 channels and 16 bits make 176400 bytes
    // per second, so 352800 bytes last 2 seconds.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0.0 ? static_cast<double>(chunk->alen) / bytesPerSecond : 0.0;
}

bool AudioDevice::Play(int channel, const AudioClip& clip, bool loop, float volume, float pitch) {
    if (!open_ || channel < 0) return true;
    if (channel >= mixerChannels_) mixerChannels_ = Mix_AllocateChannels(channel + 1);
    // samples_ is mutable, so a const clip can carry its cache. A clip decoded in generation 1 is
    // decoded afresh once the device has been reopened as generation 2.
    if (!clip.samples_ || clip.samples_->generation != generation_) {
        auto samples = std::make_shared<AudioClipSamples>();
        samples->generation = generation_;
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes_.data(), static_cast<int>(clip.bytes_.size()));
        samples->chunk.reset(rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr);
        if (!samples->chunk) {
            Log::Error("audio: " + clip.name() + ": cannot decode: " + Mix_GetError());
            return false;
        }
        clip.samples_ = std::move(samples);
    }
    Mix_Chunk* chunk = clip.samples_->chunk.get();
    // Pitches within 0.001 count as equal: 1.0005 plays the plain chunk, and a copy made for 1.5
    // also serves 1.5005. Copies stay with the clip's samples, so each further distinct pitch
    // costs memory.
    if (std::abs(pitch - 1.0f) > 1e-3f) {
        auto& pitched = clip.samples_->pitched;
        auto it = std::find_if(pitched.begin(), pitched.end(),
                               [pitch](const auto& p) { return std::abs(p->pitch - pitch) <= 1e-3f; });
        if (it == pitched.end()) {
            pitched.push_back(Resample(*chunk, pitch));
            it = pitched.end() - 1;
        }
        chunk = (*it)->chunk.get();
        if (chunk == nullptr) return true;
    }
    Mix_HaltChannel(channel);
    // Volume belongs to the mixer channel, not the chunk, so it is set before the start to keep
    // the previous level from being heard.
    SetVolume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: " + clip.name() + ": " + Mix_GetError());
    }
    return true;
}

void AudioDevice::Pause(int channel) {
    if (open_ && channel >= 0 && channel < mixerChannels_) Mix_Pause(channel);
}

void AudioDevice::Resume(int channel) {
    if (open_ && channel >= 0 && channel < mixerChannels_) Mix_Resume(channel);
}

void AudioDevice::Halt(int channel) {
    if (open_ && channel >= 0 && channel < mixerChannels_) Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (!open_ || channel < 0 || channel >= mixerChannels_) return;
    // The mixer counts in whole steps up to 128: a volume of 0.5 becomes 64, and values outside 0
    // to 1 are clamped first.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool AudioDevice::IsChannelPlaying(int channel) const {
    if (!open_ || channel < 0 || channel >= mixerChannels_) return false;
    // Mix_Playing also counts paused channels, hence the second test.
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

void AudioDevice::Suspend() {
    if (!open_ || suspended_) return;
    suspended_ = true;
    for (int c = 0; c < mixerChannels_; ++c) {
        // Channels already paused are skipped here, so they are not in the list that Unsuspend
        // resumes.
        if (!IsChannelPlaying(c)) continue;
        Mix_Pause(c);
        heldChannels_.push_back(c);
    }
}

void AudioDevice::Unsuspend() {
    if (!suspended_) return;
    suspended_ = false;
    if (open_) {
        for (const int c : heldChannels_) Mix_Resume(c);
    }
    heldChannels_.clear();
}

}  // namespace engine

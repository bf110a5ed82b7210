#pragma once
// A sound as loaded from a WAV or OGG Vorbis file: its encoded bytes and the facts read from its
// header (length, rate, channels), known without an audio device. The decoded samples are made by
// the audio device when it first plays the clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

struct AudioClipSamples;  // the device's decoded copy, private to the audio backend

enum class AudioClipFormat : std::int32_t { Wav, Ogg };

class AudioClip {
public:
    // Reads the header of the encoded file; null with `error` (naming `name`) for anything but a
    // readable PCM WAV or an Ogg Vorbis stream.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                              std::string& error);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] AudioClipFormat format() const { return format_; }
    [[nodiscard]] float length() const { return length_; }  // seconds
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] std::uint64_t frames() const { return frames_; }
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    friend class AudioDevice;
    std::string name_;
    AudioClipFormat format_ = AudioClipFormat::Wav;
    std::vector<std::uint8_t> bytes_;
    float length_ = 0.0f;
    int frequency_ = 0;
    int channels_ = 0;
    std::uint64_t frames_ = 0;
    mutable std::shared_ptr<AudioClipSamples> samples_;
};

const EnumInfo& DescribeEnum(AudioClipFormat);

// Registers the audio clip resource kind (".wav", then ".ogg", under the asset root).
void RegisterAudioClipKind();

// Registers the kind on first use, so fields of this kind load without set-up elsewhere.
template <>
struct AssetLoader<AudioClip> {
    static constexpr const char* kKindName = "audio clip";
    static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string& error) {
        RegisterAudioClipKind();
        return Resources::Load<AudioClip>(path, error);
    }
};

}  // namespace engine

/*
 * Recognises encoded sound files by their first four bytes and reads rate, channel count and frame
 * count without decoding samples. FromBytes picks ReadWav or ReadOgg, which fill its local
 * variables or leave a problem text; the clip takes over the bytes and facts once a reader has
 * succeeded. The byte helpers at the top assemble little-endian numbers, and the resource kind
 * registered at the end feeds whole files into FromBytes.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Built byte by byte, so neither the host's byte order nor alignment matters: 44 AC 00 00 in hex
// gives 44100. There is no bounds check here, so callers must first make sure that at + 4 bytes
// exist.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint64_t U64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}

// The length test comes first, so short or even empty input gives false instead of a read past the
// end. FromBytes relies on this when it probes offset 0.
bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

bool ReadWav(const std::vector<std::uint8_t>& b, int& rate, int& channels,
             std::uint64_t& frames, std::string& problem) {
    if (b.size() < 12 || !Tag(b, 8, "WAVE")) {
        problem = "not a WAVE file";
        return false;
    }
    std::uint16_t blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. Chunks other than fmt and data are
    // stepped over by their size.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (Tag(b, at, "fmt ")) {
            // The 16 bytes checked here cover the fixed fields read below, the last of which ends
            // at body + 14.
            if (size < 16 || body + 16 > b.size()) {
                problem = "truncated fmt chunk";
                return false;
            }
            const std::uint16_t encoding = U16(b, body);
            if (encoding != kWavePcm && encoding != kWaveFloat && encoding != kWaveExtensible) {
                problem = "unsupported WAV encoding " + std::to_string(encoding) + " (PCM or float only)";
                return false;
            }
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) {
                problem = "data chunk before fmt chunk";
                return false;
            }
            // A streamed writer may leave the size too large: count what is there.
            const std::size_t available = std::min<std::size_t>(size, b.size() - body);
            if (blockAlign == 0 || channels <= 0 || rate <= 0) {
                problem = "bad fmt chunk (zero channels, rate or block size)";
                return false;
            }
            // Block size is the bytes of one sample across the channels: 176400 bytes at 4 per
            // block are 44100 frames. A partial block at the end is dropped by the division.
            frames = available / blockAlign;
            if (frames == 0) {
                // A file cut right after its header: nothing to play.
                problem = "the data chunk holds no samples (it declares " + std::to_string(size) + " bytes)";
                return false;
            }
            return true;
        }
        // Chunk bodies are padded to an even length and the size leaves the pad out: a 5-byte body
        // moves on by 6.
        at = body + size + (size & 1u);
    }
    problem = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

bool ReadOgg(const std::vector<std::uint8_t>& b, int& rate, int& channels, std::uint64_t& frames,
             std::string& problem) {
    // First page: 27-byte header, segment table, then the Vorbis identification packet.
    if (b.size() < 28) {
        problem = "truncated Ogg page";
        return false;
    }
    // The segment table's length varies, so the packet starts after 27 bytes plus one per segment:
    // with 1 segment, at offset 28.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 30 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) {
        problem = "not an Ogg Vorbis stream";
        return false;
    }
    channels = b[packet + 11];
    rate = static_cast<int>(U32(b, packet + 12));
    if (channels <= 0 || rate <= 0) {
        problem = "bad Vorbis identification header";
        return false;
    }
    // The length is the granule position (samples per channel) of the last page.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (Tag(b, at, "OggS") && at + 14 <= b.size()) {
            frames = U64(b, at + 6);
            return true;
        }
        if (at == 0) break;
    }
    problem = "no Ogg page with a length";
    return false;
}

}  // namespace

// The parameter only selects the overload. The numbers must match the order of the enumerators in
// AudioClipFormat.
const EnumInfo& DescribeEnum(AudioClipFormat) {
    static const EnumInfo info{"AudioClipFormat", {{"Wav", 0}, {"Ogg", 1}}};
    return info;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    int rate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
    std::string problem;
    bool ok = false;
    if (Tag(bytes, 0, "RIFF")) {
        clip->format_ = AudioClipFormat::Wav;
        ok = ReadWav(bytes, rate, channels, frames, problem);
    } else if (Tag(bytes, 0, "OggS")) {
        clip->format_ = AudioClipFormat::Ogg;
        ok = ReadOgg(bytes, rate, channels, frames, problem);
    } else {
        problem = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) {
        // The name is still needed here, which is why it is moved into the clip only after this
        // branch.
        error = name + ": " + problem;
        return nullptr;
    }
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->frequency_ = rate;
    clip->channels_ = channels;
    clip->frames_ = frames;
    // Divided as doubles, since a float holds whole numbers exactly only up to 16777216, about 380
    // seconds of frames at 44100.
    clip->length_ = static_cast<float>(static_cast<double>(frames) / static_cast<double>(rate));
    return clip;
}

void RegisterAudioClipKind() {
    // Runs again on each AssetLoader<AudioClip>::Load, so a kind that is already registered must
    // end it early.
    if (Resources::HasKind<AudioClip>()) return;
    Resources::RegisterKind<AudioClip>(
        AssetLoader<AudioClip>::kKindName, {".wav", ".ogg"},
        [](const std::filesystem::path& file, const std::string& resourcePath,
           std::string& error) -> std::shared_ptr<const AudioClip> {
            std::string text;
            if (!Resources::ReadFile(file, text, error)) return nullptr;
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            // The extension is put back so that messages name the real file, such as "jump.wav"
            // for the resource path "jump".
            return AudioClip::FromBytes(std::move(bytes), resourcePath + file.extension().string(), error);
        },
        true);
}

}  // namespace engine

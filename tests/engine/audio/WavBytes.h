#pragma once
// Small sounds made in memory for the audio tests: 16-bit PCM WAV, and the header pages of an
// Ogg Vorbis stream (enough for the header reader, not for a decoder).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> MakeWav(int rate, int channels, int frames, std::uint16_t encoding = 1) {
    std::vector<std::uint8_t> b;
    const auto dataSize = static_cast<std::uint32_t>(frames * channels * 2);
    PutTag(b, "RIFF");
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, encoding);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(b, static_cast<std::uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataSize);
    for (int f = 0; f < frames; ++f) {
        const auto s = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * f / rate));
        for (int c = 0; c < channels; ++c) Put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

inline std::string AsText(const std::vector<std::uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

// Two Ogg pages: the Vorbis identification header, then a last page whose granule is `frames`.
inline std::vector<std::uint8_t> MakeOggHeader(const char* codec, int rate, int channels, std::uint64_t frames) {
    std::vector<std::uint8_t> b;
    auto page = [&b](std::uint64_t granule, const std::vector<std::uint8_t>& packet) {
        PutTag(b, "OggS");
        b.push_back(0);  // version
        b.push_back(0);  // header type
        Put32(b, static_cast<std::uint32_t>(granule));
        Put32(b, static_cast<std::uint32_t>(granule >> 32));
        Put32(b, 1);  // serial
        Put32(b, 0);  // sequence
        Put32(b, 0);  // checksum (not checked by the header reader)
        b.push_back(1);
        b.push_back(static_cast<std::uint8_t>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
    };
    std::vector<std::uint8_t> id{1};
    for (const char* c = codec; *c != 0; ++c) id.push_back(static_cast<std::uint8_t>(*c));
    Put32(id, 0);
    id.push_back(static_cast<std::uint8_t>(channels));
    Put32(id, static_cast<std::uint32_t>(rate));
    for (int i = 0; i < 13; ++i) id.push_back(0);
    page(0, id);
    page(frames, std::vector<std::uint8_t>(8, 0));
    return b;
}

}  // namespace audio_test

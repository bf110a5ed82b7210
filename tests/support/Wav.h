#pragma once
// The one WAV maker of the tests: 16-bit PCM bytes made in memory, enough for the clip loader.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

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

// `frames` frames of a quiet 440 Hz tone (or silence) at `rate` Hz; `encoding` 1 is PCM.
inline std::vector<std::uint8_t> MakeWav(int rate, int channels, int frames, std::uint16_t encoding = 1,
                                         bool silent = false) {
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
        const auto s =
            silent ? std::int16_t{0} : static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * f / rate));
        for (int c = 0; c < channels; ++c) Put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

inline std::string AsText(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Silence at 8 kHz mono, `seconds` long, as file contents.
inline std::string SilentWav(float seconds) {
    return AsText(MakeWav(8000, 1, static_cast<int>(8000 * seconds), 1, true));
}

// A short silent clip, enough for a clip to load.
inline std::string TinyWav() { return AsText(MakeWav(8000, 1, 16, 1, true)); }

}  // namespace testing_support

#pragma once
// The header pages of an Ogg Vorbis stream made in memory (enough for the header reader, not for a
// decoder); WAV bytes come from the tests' one WAV maker.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Wav.h"

namespace audio_test {

using testing_support::Put16;
using testing_support::Put32;
using testing_support::PutTag;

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

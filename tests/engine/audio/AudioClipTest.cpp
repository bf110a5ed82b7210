/*
 * Reads WAV and Ogg Vorbis bytes into AudioClip and checks the format, rate, channels, length and
 * error text, with no audio device involved. FromBytes answers bad input with null and a reason in
 * error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/OggBytes.h"

namespace {

using audio_test::MakeOggHeader;
using testing_support::MakeWav;

TEST(AudioClip, HeaderFactsWithoutADevice) {
    std::string error;
    // 11025 frames at 22050 per second make 0.5 s, whatever the channel count.
    auto wav = engine::AudioClip::FromBytes(MakeWav(22050, 2, 11025), "Audio/Tap.wav", error);
    ASSERT_NE(wav, nullptr) << error;
    EXPECT_EQ(wav->format(), engine::AudioClipFormat::Wav);
    EXPECT_EQ(wav->frequency(), 22050);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_FLOAT_EQ(wav->length(), 0.5f);
    EXPECT_EQ(wav->name(), "Audio/Tap.wav");

    // The length comes from the last page's granule: 441000 / 44100 = 10 s, though the stream
    // holds no sound.
    auto ogg = engine::AudioClip::FromBytes(MakeOggHeader("vorbis", 44100, 1, 441000), "Audio/Theme.ogg", error);
    ASSERT_NE(ogg, nullptr) << error;
    EXPECT_EQ(ogg->format(), engine::AudioClipFormat::Ogg);
    EXPECT_FLOAT_EQ(ogg->length(), 10.0f);
}

TEST(AudioClip, AnEncodedOggFileGivesItsLength) {
    std::ifstream file(std::string(QUORVIN_TEST_FIXTURES) + "/audio/Tap.ogg", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that failed to open also ends up as an empty vector, so this stops the test before
    // parsing.
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto clip = engine::AudioClip::FromBytes(bytes, "Audio/Tap.ogg", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    // 3969 / 22050 = 0.18.
    EXPECT_NEAR(clip->length(), 0.18f, 1e-3f);  // 3969 frames
}

TEST(AudioClip, UnreadableFilesAreRefusedWithTheReason) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    auto noData = MakeWav(8000, 1, 10);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt body make 36.
    noData.resize(36);  // header up to the end of the fmt chunk
    const Case cases[] = {
        {"Text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg Vorbis file"},
        {"Adpcm", MakeWav(8000, 1, 10, 2), "unsupported WAV encoding 2"},
        {"NoData", noData, "no data chunk"},
        {"Opus", MakeOggHeader("opusxx", 48000, 2, 48000), "not an Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(engine::AudioClip::FromBytes(c.bytes, "Audio/Bad", error), nullptr) << c.label;
        // rfind from position 0 can only match at the start, so this is a prefix check.
        EXPECT_EQ(error.rfind(std::string("Audio/Bad: ") + c.expected, 0), 0u) << c.label << ": " << error;
    }
}

}  // namespace

// The shipped sounds: the common effects sit in the order the game indexes them, every clip that
// content names exists, and every sound file is one the engine reads, with sane levels and ends
// that start and stop in silence (a regenerated file that clicks or clips fails here).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "data/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/Fixtures.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = QUORVIN_SOURCE_ASSETS;

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ClipExists(const std::string& resource) {
    return fs::exists(kAssets / (resource + ".wav")) || fs::exists(kAssets / (resource + ".ogg"));
}

// The 16-bit samples of a PCM WAV's data chunk, scaled to -1..1.
std::vector<float> WavSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> out;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | bytes[at + 7] << 24;
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            for (std::size_t i = at + 8; i + 1 < std::min<std::size_t>(bytes.size(), at + 8 + size); i += 2) {
                const auto s = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
                out.push_back(static_cast<float>(s) / 32768.0f);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

const nlohmann::json* FindComponent(const nlohmann::json& node, const std::string& type) {
    if (node.contains("components")) {
        for (const auto& c : node["components"]) {
            if (c.value("type", "") == type) return &c;
        }
    }
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (const auto* found = FindComponent(child, type)) return found;
        }
    }
    return nullptr;
}

TEST(ShippedSounds, TheCommonEffectsAreListedInSoundEffectsOrder) {
    const auto scene = nlohmann::json::parse(testing_support::ReadAsset("Scenes/Startup.json"));
    const auto* manager = FindComponent(scene, "AudioManager");
    ASSERT_NE(manager, nullptr);
    const auto& list = manager->at("commonAudioClipList");
    const auto& effects = quorvin::DescribeEnum(quorvin::SoundEffects{}).entries;
    ASSERT_GE(list.size(), effects.size());
    for (const auto& effect : effects) {
        EXPECT_EQ(list.at(static_cast<std::size_t>(effect.value)).get<std::string>(),
                  "Audio/" + std::string(effect.name));
    }
    EXPECT_TRUE(ClipExists(manager->at("bgm_MainPanel").get<std::string>()));
}

TEST(ShippedSounds, EveryClipContentNamesExists) {
    // Fixed names the level templates use for their phase sounds, whether or not a level uses them yet.
    for (const char* phase : {"Phase_Whoosh", "Phase_Splash", "Phase_Boing", "Phase_Engine", "Phase_Crash",
                              "Phase_Pop"}) {
        EXPECT_TRUE(ClipExists(std::string("Audio/") + phase)) << phase;
    }
    const std::regex clip("\"(Audio/[A-Za-z0-9_]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator it(text.begin(), text.end(), clip), end; it != end; ++it) {
            EXPECT_TRUE(ClipExists((*it)[1].str())) << fs::relative(entry.path(), kAssets) << " names " << (*it)[1];
        }
    }
}

TEST(ShippedSounds, EveryFileReadsAndStartsAndEndsInSilenceWithoutClipping) {
    for (const auto& entry : fs::directory_iterator(kAssets / "Audio")) {
        const auto ext = entry.path().extension();
        if (ext != ".wav" && ext != ".ogg") continue;
        const std::string name = "Audio/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        auto bytes = ReadBytes(entry.path());
        std::string error;
        const auto clip = engine::AudioClip::FromBytes(bytes, name, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        if (ext != ".wav") continue;  // the tune is a loop: its ends meet each other, not silence
        const auto pcm = WavSamples(bytes);
        ASSERT_FALSE(pcm.empty());
        float peak = 0.0f;
        for (float s : pcm) peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.95f) << "clips";
        EXPECT_GT(peak, 0.05f) << "is almost silent";
        EXPECT_LT(std::abs(pcm.front()), 0.01f) << "starts with a click";
        EXPECT_LT(std::abs(pcm.back()), 0.01f) << "ends with a click";
    }
}

}  // namespace

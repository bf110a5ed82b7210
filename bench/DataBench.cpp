// Sound effects start at every tap and drag step and must not touch the heap; catalogue lookups
// after the start-up read are one table probe.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "data/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Two seconds of 8-bit mono silence at 8 kHz, as a clip named by a realistic resource path.
quorvin::AudioManager::ClipRef SilentClip(const std::string& path) {
    // 8000 samples a second for two seconds. At one byte per sample this is also the length of the
    // data in bytes.
    const std::uint32_t samples = 16000;
    // These 40 bytes stop right after the "data" tag. The four zeros after "RIFF" are a
    // placeholder for the size filled in below.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16,  0,   0,   0,   1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,
                                     1,   0,   8,   0,   'd', 'a', 't', 'a'};
    // The RIFF size leaves out the file's first 8 bytes: 44 header bytes + 16000 - 8 = 16036.
    const std::uint32_t riff = 36 + samples;
    // WAV sizes are little-endian, so the lowest byte goes first: 16036 is 0x3EA4 and is stored as
    // A4 3E 00 00.
    for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(samples >> (8 * i)));
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 rather than 0.
    wav.insert(wav.end(), samples, 0x80);
    std::string error;
    quorvin::AudioManager::ClipRef clip;
    clip.path = path;
    clip.value = engine::AudioClip::FromBytes(std::move(wav), path, error);
    return clip;
}

// The start-up scene's store and audio manager, after their first frame.
struct AudioScene {
    // The asset root, preferences and data manager are process-wide, so they are set up before any
    // component that may use them is created.
    AudioScene() {
        engine::Log::SetThreshold(engine::LogLevel::Error);
        engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        quorvin::DataManager::Reset();

        engine::Node& storeNode = world.CreateNode("Store");
        // The node stays inactive until isTest is set, so the component never runs in an active
        // node without the flag. The audio node below follows the same order, with its clip list
        // filled as well.
        storeNode.SetActive(false);
        storeNode.AddComponent<quorvin::GameData>().isTest = true;
        storeNode.SetActive(true);

        engine::Node& audioNode = world.CreateNode("Audio");
        audioNode.SetActive(false);
        audio = &audioNode.AddComponent<quorvin::AudioManager>();
        audio->isTest = true;
        // Six clips, the same number of effects that the timed loop cycles through.
        for (const char* name : {"click", "pop_select", "plush", "select_right", "select_wrong", "pop_hand"}) {
            audio->commonAudioClipList.push_back(SilentClip(std::string("Audio/Effects/common_") + name));
        }
        audioNode.SetActive(true);
        world.Step(1.0f / 60.0f);
    }
    // The world is emptied first, while the preferences its components may use are still
    // installed. The log threshold goes back to Info, not to whatever it was before.
    ~AudioScene() {
        world.DestroyAll();
        engine::PlayerPrefs::Reset();
        engine::Log::SetThreshold(engine::LogLevel::Info);
    }

    engine::World world;
    quorvin::AudioManager* audio = nullptr;
};

void BM_AudioManager_PlaySoundEffect(benchmark::State& state) {
    AudioScene scene;
    int effect = 0;
    // One pass round the ring first: a source's path buffer may grow once, never again.
    for (int i = 0; i < quorvin::AudioManager::kEffectSourceCount; ++i) {
        scene.audio->PlaySoundEffect_Coomon(static_cast<quorvin::SoundEffects>(i));
    }
    // Starts after the warm-up pass, so allocations made by that pass are not counted.
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        scene.audio->PlaySoundEffect_Coomon(static_cast<quorvin::SoundEffects>(effect));
        // Steps through effects 0 to 5 and back to 0, so successive plays differ.
        effect = (effect + 1) % 6;
        benchmark::ClobberMemory();
    }
    // kAvgIterations divides the total by the iterations: 0 means the loop never allocated, and
    // 0.5 means one allocation every second play.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AudioManager_PlaySoundEffect);

void BM_LevelDataManager_LookupAfterStartUp(benchmark::State& state) {
    AudioScene scene;
    // Fetched once, so the loop does not time the singleton access. The scene must stay alive
    // while the pointer is used.
    quorvin::LevelDataManager* catalogue = quorvin::GameData::Instance()->LevelManager();
    const int count = quorvin::GameData::Instance()->allNum();
    int levelId = 1;
    const bench_support::AllocationScope allocations;
    for (auto _ : state) {
        // Turning the ever-growing level id into a catalogue position is timed together with the
        // lookup.
        const quorvin::LevelData* entry = catalogue->GetIDData(quorvin::GameData::PlayPositionFor(levelId, count));
        benchmark::DoNotOptimize(entry);
        ++levelId;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelDataManager_LookupAfterStartUp);

}  // namespace

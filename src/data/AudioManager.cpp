#include "data/AudioManager.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/core/Platform.h"
#include "engine/content/LaterAssets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace quorvin {
namespace {

constexpr int kMainMusic = 1;
// Room for the clip paths an effect source is handed, so that playing an effect allocates nothing.
constexpr std::size_t kClipPathReserve = 128;

// Reuses the destination's path buffer rather than allocating a new one.
void AssignClip(AudioManager::ClipRef& to, const AudioManager::ClipRef& from) {
    to.path.assign(from.path);
    to.value = from.value;
}

}  // namespace

void AudioManager::Fields(engine::FieldList& fields) {
    // The engine has no field kind for a list of clips: the list travels as its paths, brought in
    // step here so that a clone copies what this manager holds. An empty list leaves the paths
    // alone, since content may be writing them before they are resolved.
    if (!commonAudioClipList.empty()) {
        commonAudioClipPaths.clear();
        for (const ClipRef& clip : commonAudioClipList) commonAudioClipPaths.push_back(clip.path);
    }
    // The music travels as its path too: music that does not load must not fail the scene.
    if (!bgm_MainPanel.path.empty()) bgmMainPanelPath = bgm_MainPanel.path;

    fields.Add("isTest", isTest);
    fields.Add("bgm_MainPanel", bgmMainPanelPath);
    fields.Add("commonAudioClipList", commonAudioClipPaths);
    fields.Add("backgroundMusicVolume", backgroundMusicVolume);
    fields.Add("soundEffectsVolume", soundEffectsVolume);
}

// A clip that does not load is logged with its field and plays nothing; the game goes on without it.
AudioManager::ClipRef AudioManager::LoadClip(const std::string& path, const std::string& field) const {
    ClipRef clip;
    clip.path = path;
    if (path.empty()) return clip;  // an empty entry plays nothing
    // A clip the host delivers later (the web build's tune) is taken when it arrives.
    if (engine::LaterAssets::Pending(path)) return clip;
    std::string error;
    clip.value = engine::AssetLoader<engine::AudioClip>::Load(path, error);
    if (!clip.value) engine::Log::Error(node().name() + ": AudioManager." + field + ": " + error);
    return clip;
}

void AudioManager::OnFieldsLoaded() {
    engine::RegisterAudioClipKind();
    bgm_MainPanel = LoadClip(bgmMainPanelPath, "bgm_MainPanel");
    commonAudioClipList.clear();
    for (std::size_t i = 0; i < commonAudioClipPaths.size(); ++i) {
        commonAudioClipList.push_back(
            LoadClip(commonAudioClipPaths[i], "commonAudioClipList[" + std::to_string(i) + "]"));
    }
    arrivingClips.clear();
    if (engine::LaterAssets::Pending(bgmMainPanelPath)) arrivingClips.push_back(kMainMusicClip);
    for (std::size_t i = 0; i < commonAudioClipPaths.size(); ++i) {
        if (engine::LaterAssets::Pending(commonAudioClipPaths[i])) arrivingClips.push_back(static_cast<int>(i));
    }
}

void AudioManager::Update(float /*dt*/) {
    if (!arrivingClips.empty()) TakeArrivedClips();
}

// A clip that was on its way loads once it is there; the main music starts then if it is still
// the music meant to play.
void AudioManager::TakeArrivedClips() {
    std::vector<int> still;
    for (const int which : arrivingClips) {
        if (which == kMainMusicClip) {
            if (engine::LaterAssets::Pending(bgmMainPanelPath)) {
                still.push_back(which);
                continue;
            }
            bgm_MainPanel = LoadClip(bgmMainPanelPath, "bgm_MainPanel");
            if (bgm_MainPanel && backgroundAudio != nullptr && backgroundAudio->clip.path == bgmMainPanelPath &&
                !backgroundAudio->clip) {
                AssignClip(backgroundAudio->clip, bgm_MainPanel);
                if (isCanPlayMusic) backgroundAudio->Play();
            }
            continue;
        }
        const auto index = static_cast<std::size_t>(which);
        if (index >= commonAudioClipPaths.size() || index >= commonAudioClipList.size()) continue;
        if (engine::LaterAssets::Pending(commonAudioClipPaths[index])) {
            still.push_back(which);
            continue;
        }
        commonAudioClipList[index] =
            LoadClip(commonAudioClipPaths[index], "commonAudioClipList[" + std::to_string(index) + "]");
    }
    arrivingClips = std::move(still);
}

engine::AudioSource* AudioManager::SoundEffectsAudio(int index) const {
    if (index < 0 || index >= kEffectSourceCount) return nullptr;
    return soundEffectsAudio[static_cast<std::size_t>(index)];
}

void AudioManager::Awake() {
    instance = this;
    if (!isTest) engine::SceneManager::DontDestroyOnLoad(node());
}

void AudioManager::Start() {
    CopySwitchesFromStore();
    Subscribe();
    CreateSources();
    backgroundAudio->loop = true;
    backgroundAudio->volume = std::clamp(backgroundMusicVolume, 0.0f, 1.0f);
    started = true;
    ChangeBGM(kMainMusic, true);
}

// Back from being disabled, the manager follows the switches again; the first activation does this in Start.
void AudioManager::OnEnable() {
    if (!started) return;
    CopySwitchesFromStore();
    Subscribe();
}

void AudioManager::OnDisable() { storeSubscription.Unsubscribe(); }

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::CopySwitchesFromStore() {
    const GameData* store = GameData::Instance();
    if (store == nullptr) {
        engine::Log::Error(node().name() + ": AudioManager found no GameData; music and sound effects stay off");
        return;
    }
    isCanPlayMusic = store->IsCanPlayBgm();
    isCanPlaySound = store->IsCanPlaySounEffect();
    isCanShake = store->IsCanShake();
}

void AudioManager::Subscribe() {
    GameData* store = GameData::Instance();
    if (store == nullptr) return;
    storeSubscription =
        store->GameDataChangeEvent.Subscribe([this](GameDataType type) { HandleGameDataChangeEvent(type); });
}

void AudioManager::CreateSources() {
    engine::Node& own = node();
    for (int i = 0; i < 1 + kEffectSourceCount; ++i) own.AddComponent<engine::AudioSource>();
    const std::vector<engine::AudioSource*> sources = own.GetComponents<engine::AudioSource>();
    backgroundAudio = sources[0];
    for (std::size_t i = 0; i < soundEffectsAudio.size(); ++i) {
        soundEffectsAudio[i] = sources[i + 1];
        soundEffectsAudio[i]->clip.path.reserve(kClipPathReserve);
    }
}

void AudioManager::PlaySoundEffect_Coomon(SoundEffects soundEffect) {
    if (!isCanPlaySound) return;
    const auto index = static_cast<std::size_t>(soundEffect);
    if (index >= commonAudioClipList.size()) {
        engine::Log::Error(node().name() + ": AudioManager.commonAudioClipList has no clip for sound effect " +
                           std::to_string(index) + "; it needs all six");
        return;
    }
    PlayOnRing(commonAudioClipList[index]);
}

void AudioManager::PlaySoundEffect_Coomon(const ClipRef& clipTem) {
    if (!isCanPlaySound) return;
    PlayOnRing(clipTem);
}

// The ring does not look for an idle source: each effect takes the next one, cutting off what it played.
void AudioManager::PlayOnRing(const ClipRef& clip) {
    engine::AudioSource* source = soundEffectsAudio[static_cast<std::size_t>(nextSoundEffectsAudioIndex)];
    if (source == nullptr) return;  // asked before the first activation made the sources
    source->pitch = 1.0f;
    AssignClip(source->clip, clip);
    source->volume = soundEffectsVolume;
    source->Play();
    nextSoundEffectsAudioIndex = (nextSoundEffectsAudioIndex + 1) % kEffectSourceCount;
}

void AudioManager::ChangeBGM(int typeIndex, bool isNeedPlay) {
    if (backgroundAudio == nullptr) return;
    if (typeIndex == kMainMusic) AssignClip(backgroundAudio->clip, bgm_MainPanel);
    if (isNeedPlay && isCanPlayMusic) backgroundAudio->Play();
}

void AudioManager::ChangeBGM_New(const ClipRef& clip, bool isNeedPlay, float volumValue) {
    if (backgroundAudio == nullptr) return;
    AssignClip(backgroundAudio->clip, clip);
    backgroundAudio->volume = backgroundMusicVolume * volumValue;
    if (isNeedPlay && isCanPlayMusic) backgroundAudio->Play();
}

void AudioManager::PlayBackgroundMusic() {
    if (backgroundAudio == nullptr) return;
    if (isCanPlayMusic) {
        backgroundAudio->Play();
    } else {
        backgroundAudio->Pause();
    }
}

void AudioManager::BackMusicController(bool isPlayOrResume) {
    if (backgroundAudio == nullptr) return;
    if (!isCanPlayMusic) {
        backgroundAudio->Pause();
    } else if (!isPlayOrResume) {
        backgroundAudio->Pause();
        backgroundAudio->clip = ClipRef{};
    } else if (backgroundAudio->clip) {
        backgroundAudio->Play();
    }
}

void AudioManager::PlayShake(HapticTypes type) {
    if (!isCanShake) return;
    // Light feedback for taps and selections, longer for results.
    int milliseconds = 15;
    switch (type) {
        case HapticTypes::Selection:
        case HapticTypes::LightImpact: milliseconds = 15; break;
        case HapticTypes::MediumImpact:
        case HapticTypes::Success: milliseconds = 30; break;
        case HapticTypes::Warning:
        case HapticTypes::Failure:
        case HapticTypes::HeavyImpact: milliseconds = 60; break;
    }
    engine::platform::Vibrate(milliseconds);
}

void AudioManager::HandleGameDataChangeEvent(GameDataType type) {
    const GameData* store = GameData::Instance();
    if (store == nullptr) return;
    switch (type) {
        case GameDataType::Music:
            isCanPlayMusic = store->IsCanPlayBgm();
            BackMusicController(isCanPlayMusic);
            break;
        case GameDataType::Sound:
            isCanPlaySound = store->IsCanPlaySounEffect();
            break;
        case GameDataType::Shake:
            isCanShake = store->IsCanShake();
            break;
        case GameDataType::Diamond:
        case GameDataType::Level:
        case GameDataType::LevelEnd:
        case GameDataType::None:
            break;
    }
}

}  // namespace quorvin

#pragma once
// Background music and the short sound effects, following the store's music, sound and vibration
// switches. One looping music source and a ring of four effect sources, so up to four effects
// sound at once; the fifth cuts off the first. One per game, reached through AudioManager::Instance().
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataEvent.h"
#include "data/GameDataType.h"
#include "data/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace quorvin {

class AudioManager : public engine::Component {
public:
    using ClipRef = engine::AssetRef<engine::AudioClip>;
    static constexpr int kEffectSourceCount = 4;

    static constexpr const char* kTypeName = "AudioManager";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    [[nodiscard]] static AudioManager* Instance() { return instance; }

    // Editor values.
    bool isTest = false;  // when set, the component does not survive scene changes
    ClipRef bgm_MainPanel;
    std::vector<ClipRef> commonAudioClipList;  // indexed by SoundEffects
    float backgroundMusicVolume = 0.5f;
    float soundEffectsVolume = 0.5f;

    // Copies of the store's switches, kept current through its change event.
    bool isCanPlayMusic = false;
    bool isCanPlaySound = false;
    bool isCanShake = false;

    void PlaySoundEffect_Coomon(SoundEffects soundEffect);
    // A clip given by the caller, through the same ring; an empty one plays nothing but takes its turn.
    void PlaySoundEffect_Coomon(const ClipRef& clipTem);
    // 1 is the main music; other numbers keep the current clip.
    void ChangeBGM(int typeIndex, bool isNeedPlay);
    void ChangeBGM_New(const ClipRef& clip, bool isNeedPlay, float volumValue);
    void PlayBackgroundMusic();
    void BackMusicController(bool isPlayOrResume);
    // A short vibration while the vibration switch is on, where the device has one (the browser's
    // vibration call on the web; nothing on the desktop).
    void PlayShake(HapticTypes type);
    void HandleGameDataChangeEvent(GameDataType type);

    // The sources made at first activation; null before it.
    [[nodiscard]] engine::AudioSource* BackgroundAudio() const { return backgroundAudio; }
    [[nodiscard]] engine::AudioSource* SoundEffectsAudio(int index) const;
    [[nodiscard]] int NextSoundEffectsAudioIndex() const { return nextSoundEffectsAudioIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFieldsLoaded() override;
    void Update(float dt) override;

private:
    void CopySwitchesFromStore();
    void Subscribe();
    void CreateSources();
    void PlayOnRing(const ClipRef& clip);
    [[nodiscard]] ClipRef LoadClip(const std::string& path, const std::string& field) const;
    void TakeArrivedClips();

    static inline AudioManager* instance = nullptr;

    // Content names the clips by path; resolved into commonAudioClipList once the fields are set.
    std::vector<std::string> commonAudioClipPaths;
    std::string bgmMainPanelPath;
    // Sources on this component's own node, which owns them.
    engine::AudioSource* backgroundAudio = nullptr;
    std::array<engine::AudioSource*, kEffectSourceCount> soundEffectsAudio{};
    int nextSoundEffectsAudioIndex = 0;
    bool started = false;
    // The clips still on their way (the host delivers them later): indices into the list, or the music.
    static constexpr int kMainMusicClip = -1;
    std::vector<int> arrivingClips;
    Subscription storeSubscription;
};

}  // namespace quorvin

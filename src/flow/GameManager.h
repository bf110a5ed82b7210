#pragma once
// The game flow of the main scene: turns the player's progress into a level, moves the camera
// through the level's stages, opens each selection phase on the HUD, plays the outcome of a
// release and slides the next (or the replayed) level in. One per main scene, reached through
// GameManager::Instance(); it is also the levels' outcome sink while it lives.
#include <cstdint>
#include <string>

#include "bridge/AnalyticsEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "level/LevelOutcomeSink.h"

namespace engine {
class Camera;
class Node;
class SpriteRenderer;
class Template;
}  // namespace engine

namespace quorvin {

class EffectController;
class LevelMake;
class UISimple;

class GameManager final : public engine::Component, public LevelOutcomeSink {
public:
    static constexpr float kCameraMoveTime = 0.5f;
    static constexpr float kLevelSlideTime = 1.0f;
    // An outcome lasts at least this long; with the percentage the mark waits for its count-up lead.
    static constexpr float kMinProcessTime = 1.0f;
    static constexpr float kMinProcessTimeWithPercent = 1.5f;
    static constexpr float kPercentLead = 0.6f;

    static constexpr const char* kTypeName = "GameManager";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    // The game flow created last and still alive, or null.
    [[nodiscard]] static GameManager* Instance() { return instance; }

    // Camera to the enter-game stage, then the selection phase 0.5 s later.
    void EnterGameFromBeforeGame();
    // Camera to the chosen option's stage over `aniTime`; the level prepares that option and the
    // drag bar's starting value (0..1) comes back.
    float OnSelectRight(bool isSelectRight, float aniTime);
    void ChangeCameraToEnterGame();
    // The interstitial gate of a level change.
    void ChangeNextLevel();

    // The outcome of a judged release (the level calls these).
    void OptionSuccess(int percent) override;
    void OptionFailed(int percent, bool isFailOfRight) override;
    [[nodiscard]] engine::Material FlashMaterial() const override { return mat_splsh; }

    // The level template name of a level number ("Level_7").
    [[nodiscard]] static std::string LevelTemplateName(int levelNumber);
    // A catalogue entry's level number: a whole decimal integer and nothing else.
    [[nodiscard]] static bool ParseLevelNumber(const std::string& text, int& out);

    // Editor values and references.
    bool isDebug = false;
    std::int32_t debugLevelId = 1;
    engine::Node* levelParentTrans = nullptr;
    engine::Material mat_splsh = engine::Material::Flash;
    EffectController* effectControl = nullptr;
    engine::Node* levelTrans_loadThisLevel = nullptr;
    engine::Node* levelTrans_loadNextLevel = nullptr;
    engine::SpriteRenderer* sp_bg = nullptr;

    // Run-time state.
    engine::Camera* camera = nullptr;
    bool isFirstLoadLevel = true;
    LevelMake* currentLevelMake = nullptr;
    UISimple* UISimple_Instance = nullptr;

    // The root node of the level instance in play (a two-pair level keeps it while
    // currentLevelMake moves to its second definition).
    [[nodiscard]] engine::Node* CurrentLevelRoot() const { return currentLevelRoot; }
    // Puts a level made from `content` in play in place of the one under levelParentTrans (an
    // author's edit). The old level goes only once the new one is made with a LevelMake at its root;
    // otherwise it stays in play and `error` says why.
    [[nodiscard]] bool ReplaceLevel(const engine::Template& content, std::string& error);
    // Whether an outcome sequence is running (from the release to the end of the level change).
    [[nodiscard]] bool IsOutcomeRunning() const { return isOutcomeRunning; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Camera stages.
    void SetCameraToSpecificPos(const engine::Vec3& pos, float size, float aniTime);
    void SetCameraStateToBeforeStart(const LevelMake& levelMake);
    void FinalSuccessCamera();
    void FinalFailedCamera();
    void FinalCamera(bool isSuccess);

    // Levels.
    void InitLevel();
    // Creates the level for the current progress under `parentTrans` and makes it the level in
    // play; false, with the reason logged, when the catalogue or the template fails.
    bool LoadLevel(engine::Node* parentTrans);
    [[nodiscard]] LevelMake* CreateLevelFromCatalogue(engine::Node* parentTrans) const;
    // Makes `content` under `parentTrans` as a level: its root must carry a LevelMake, else the
    // instance goes again at once. Null on failure, with `error` the instantiation's reason or
    // `noLevelMakeError`.
    [[nodiscard]] LevelMake* InstantiateLevel(const engine::Template& content, engine::Node* parentTrans,
                                              const std::string& noLevelMakeError, std::string& error) const;
    engine::Node* MoveLastLevel(const engine::Vec3& tarPos, float time_move);
    void MoveCurrLevel(const engine::Vec3& tarPos, float time_move);
    void SendMission(AnalyticsEvent event, int level) const;
    // False (logged) when no level is in play for `action`.
    [[nodiscard]] bool HasLevel(const char* action) const;

    engine::Sequence WaitFirstTriStartEvent(int levelTem);
    engine::Sequence WaitActionWhenArriveTargerPos(float waitTime);
    engine::Sequence WaitPlayFSuccessProcess(bool isNeedProcessAni, float processTime);
    engine::Sequence WaitPlayFailedProcess(bool isNeedProcessAni, float processTime);
    // The loaded level slides in while the last one leaves towards `lastLevelOut`; shared by both outcomes.
    engine::Sequence SlideInLoadedLevel(engine::Vec3 lastLevelOut, bool isNextLevel);

    static inline GameManager* instance = nullptr;

    engine::Node* currentLevelRoot = nullptr;
    bool isOutcomeRunning = false;
};

}  // namespace quorvin

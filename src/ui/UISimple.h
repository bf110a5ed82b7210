#pragma once
// The in-game HUD of the main scene: level caption, number and title, the diamond counter, the
// start button, the two option slots where the player makes the level's choice, the hint (tip)
// button and the diamond reward. One per scene, reached through UISimple::Instance().
//
// What the main scene gives it (tests/fixtures/ui/hud.json is a complete HUD to copy into it):
//   HUD                        Canvas + UISimple, every editor field below set
//   ├ SettingsBtn              setBtnTrans (the HUD does nothing with it; its SettingsPanel opens)
//   ├ CoinBg                   coinBgTrans: child 0 the diamond icon (where the fliers land),
//   │                          child 1 a node with the counter's Text
//   ├ LevelText, LevelNum      Text: level_text (the caption) and level_num_text
//   ├ Title                    Text: tittle_text
//   ├ StartBtn                 startBtnTrans: Button {target: HUD, index: 2}
//   ├ Select_0, Select_1       select_0 / select_1: Button index 3 / 4 and an Animator playing the
//   │                          hint highlight, created disabled ("enabled": false); no children,
//   │                          as the option item becomes the slot's first child
//   ├ TipBtn                   Button index 5, the parent of trans_tipIconBg
//   │ └ TipIcon                trans_tipIconBg: child 0 the loading indicator, child 1 the video icon
//   ├ DragBar                  the drag bar's background; dragCheck is its child BarHandle (DragCheck),
//   │                          the tip marker its child at index 1
//   └ FlyLayer                 the layer the diamonds fly in, drawn last
//     └ Diamond                coinImage_BeCloned: an Image, inactive; the fliers start where it is
// Buttons target the HUD node, which receives their clicks as OnClickBtn(index).
// Editor values: getDiaNum (200), the easing curves aniCurve_select and aniCurve (left empty, the
// tween facility's default easing), randomSeed (the fliers' bursts and flight times: a fixed seed
// keeps a recorded play replaying the same).
// An option tap is taken once per selection phase: taps while the choice is carried out are ignored.
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "bridge/AnalyticsEvent.h"
#include "bridge/CallBackType.h"
#include "data/DataEvent.h"
#include "data/GameDataType.h"
#include "data/SoundEffects.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Curve.h"
#include "engine/ui/Button.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

namespace quorvin {

class DragCheck;
class GameBridge;
class GameManager;
class LevelMake;

class UISimple : public engine::Component, public engine::ButtonClickReceiver {
public:
    static constexpr const char* kTypeName = "UISimple";
    // A reward is split over this many fliers: 14 equal shares and the rest.
    static constexpr int kFlierCount = 15;
    // Option slots wait this long for the chosen item to shrink before the bar shows.
    static constexpr float kSelectAniTime = 0.5f;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    [[nodiscard]] static UISimple* Instance() { return instance; }

    // Editor references and values.
    engine::Text* level_text = nullptr;
    engine::Text* level_num_text = nullptr;
    engine::Text* tittle_text = nullptr;
    engine::Node* setBtnTrans = nullptr;
    engine::Node* coinBgTrans = nullptr;
    engine::Node* startBtnTrans = nullptr;
    engine::Node* select_0 = nullptr;
    engine::Node* select_1 = nullptr;
    DragCheck* dragCheck = nullptr;
    engine::Curve aniCurve_select;
    engine::Node* trans_tipIconBg = nullptr;
    engine::Image* coinImage_BeCloned = nullptr;
    std::int32_t getDiaNum = 200;
    engine::Curve aniCurve;
    std::int32_t randomSeed = 1;

    // Taken when first active.
    engine::Node* coinIconTrans = nullptr;
    engine::Text* coinNumText = nullptr;
    GameBridge* gamebridge_instance = nullptr;
    engine::Node* tipTrans = nullptr;
    engine::Node* vedioTrans = nullptr;
    engine::Node* loadingTrans = nullptr;

    // State.
    std::int32_t currentLevel = 1;
    std::int32_t currTittleLevelID = 0;
    bool currentSlectIsBaseOrder = false;
    bool curentSelectState = false;
    bool isCanPlayVedio = false;
    bool isCurrentInTipState = false;
    std::int32_t currentDiaNum = 0;
    engine::Node* diaFlyDestination = nullptr;

    // Selection phase.
    void ShowTittleAndSelectItem();
    void LoadSelectItems(int groupIndex, bool isOrderPositive);
    // The option item template of a level's item `itemIndex` ("select_7_0").
    [[nodiscard]] static std::string OptionItemName(int levelNumber, int itemIndex);
    void SetCurrentLevelMake(LevelMake* leve);
    void HandleSelect();
    // True from an accepted option tap until the next selection phase opens; taps meanwhile are ignored.
    [[nodiscard]] bool IsSelectionTaken() const { return isSelectionTaken; }

    // Buttons: 2 start, 3 slot 0, 4 slot 1, 5 tip; every index plays the click sound.
    void OnClickBtn(int btnindex);
    void OnButtonClick(int index, engine::Button& button) override;

    // Hint.
    void TipTransController(bool isActive);
    void JudgeIsCanPlayVedio();
    void TriTipFunc();
    // How many availability polls run now: 0 or 1.
    [[nodiscard]] int RunningPollCount() const { return runningPolls; }

    // Diamond reward.
    void PlayDiamondFlyAni();
    // What each flier carries for a reward of `diamonds`: 14 equal shares, then the rest.
    [[nodiscard]] static std::array<std::int32_t, kFlierCount> DiamondShares(std::int32_t diamonds);
    // Diamonds on their way to the counter, not yet added to the store.
    [[nodiscard]] std::int64_t DiamondsInFlight() const { return diamondsInFlight; }

    void HandleGameDataChangeEvent(GameDataType type);
    void HandleCallBackEvent(CallBackType backType, const std::string& info);

    // Timed sequences (start them with StartSequence).
    engine::Sequence WaitContinueCheckIsCanPlayVedio();
    engine::Sequence WaitHandleSelectOneItem(float aniTimeTem);
    engine::Sequence WaitShow();
    engine::Sequence PlayDiaFlyAni(engine::Image* diaSp, engine::Node* dia_parent, engine::Text* collectDiaNum,
                                   bool isBox);
    engine::Sequence WaitFlyToDestination(engine::Node* diaTrans, float timer, int i, engine::Text* collectDiaNum,
                                          int addNum);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One option slot's tap (index 3 or 4).
    void SelectSlot(int slot);
    void SetLevelTextsActive(bool active) const;
    void FlyOne(engine::Node& flier, std::int32_t addNum);
    void ShowVideoReady(bool ready) const;
    void PlaySound(SoundEffects effect);
    void SendAnalytics(AnalyticsEvent event);
    [[nodiscard]] engine::Animator* SlotAnimator(int slot) const;
    [[nodiscard]] GameBridge* Bridge();
    [[nodiscard]] GameManager* Flow(const char* action) const;
    void Report(const std::string& problem) const;

    static inline UISimple* instance = nullptr;

    bool isSelectionTaken = false;
    int runningPolls = 0;
    engine::SequenceHandle pollSequence;
    // Wide enough that overlapping rewards of any size count exactly, up and down alike.
    std::int64_t diamondsInFlight = 0;
    bool warnedNoAudio = false;
    std::mt19937 random{};
    Subscription dataSubscription;
    Subscription bridgeSubscription;
};

}  // namespace quorvin

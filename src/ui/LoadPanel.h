#pragma once
// The loading screen of the start-up scene: a bar and a percentage label that fill at a fixed rate,
// the start of install attribution at half way, and the switch to the main scene when full. The bar
// measures time, not loading work. In its collection mode it logs the characters the game's texts
// need and stays in the start-up scene.
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace quorvin {

class LoadPanel : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadPanel";
    // The main scene's build index.
    static constexpr int kMainSceneIndex = 1;

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    [[nodiscard]] static LoadPanel* Instance() { return instance; }

    // Editor values and references.
    engine::Image* barImage = nullptr;  // its fill amount shows the progress
    bool isNeedGetChineseWord = false;  // the character-collection mode
    engine::Text* text_pro = nullptr;   // the percentage label

    float currentProgressValue = 0.0f;
    float currentAddSpeed = 0.5f;  // progress per second
    bool isNeedUpdateProgress = true;
    bool isCanChangeScene = true;
    float timer = 0.0f;  // not used
    bool isNotInitReYun = true;

    // The label for a progress value: its hundredths, truncated, and "%".
    [[nodiscard]] static std::string ProgressLabel(float progress);

protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void StartAttribution();
    void Show() const;
    void LogGlyphs() const;

    static inline LoadPanel* instance = nullptr;
};

}  // namespace quorvin

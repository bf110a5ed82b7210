#pragma once
// The scene loader of the start-up scene: switches scenes by build index, at once or in the
// background, and reports the progress of a background load. One per game, reached through
// LoadSceneManager::Instance(); it survives scene changes unless `isTest` is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneLoadOperation;
class SceneManager;
}  // namespace engine

namespace quorvin {

class LoadSceneManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadSceneManager";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    [[nodiscard]] static LoadSceneManager* Instance() { return s_Instance; }

    bool isTest = false;  // editor: when set, the loader goes with its scene

    // Replaces the current scene with build index `indexScene`; objects that survive scene changes
    // stay. False (logged) when the world has no scene list or the scene does not load.
    bool LoadSceneDirect(int indexScene);
    // Loads the scene in the background, keeping LoadProgress current; `panelName` is not used.
    void LoadEasyScene(int sceneIndex, const std::string& panelName);
    [[nodiscard]] bool JudgeIsMainScene(int tarSceneIndex) const;
    [[nodiscard]] float LoadProgress() const { return progress; }
    // Whether a background load is still running.
    [[nodiscard]] bool IsLoading() const { return static_cast<bool>(async); }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::SceneManager* Scenes(const char* action) const;
    engine::Sequence LoadEasyAsync(int sceneIndex, std::string panelName);

    static inline LoadSceneManager* s_Instance = nullptr;

    float progress = 0.0f;
    std::shared_ptr<engine::SceneLoadOperation> async;
};

}  // namespace quorvin

/*
 * Wraps the engine's scene manager for immediate and background loads. A background load runs as a
 * sequence that holds the operation in `async`, while Update copies its progress into `progress`
 * for LoadProgress. IsLoading depends on `async` alone, so the sequence empties it at the end.
 */
#include "ui/LoadSceneManager.h"

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quorvin {

void LoadSceneManager::Fields(engine::FieldList& fields) { fields.Add("isTest", isTest); }

void LoadSceneManager::Awake() {
    s_Instance = this;
    if (!isTest) engine::SceneManager::DontDestroyOnLoad(node());
}

void LoadSceneManager::OnDestroy() {
    // Only the registered loader clears the pointer, so one that replaced it in Awake stays
    // reachable.
    if (s_Instance == this) s_Instance = nullptr;
}

engine::SceneManager* LoadSceneManager::Scenes(const char* action) const {
    auto* scenes = world().GetSystem<engine::SceneManager>();
    if (scenes == nullptr) {
        engine::Log::Error(std::string("LoadSceneManager: cannot ") + action + ": the world has no scene list");
    }
    return scenes;
}

bool LoadSceneManager::LoadSceneDirect(int indexScene) {
    engine::SceneManager* scenes = Scenes("load a scene");
    // The scene manager logs why a scene did not load; the current scene then stays.
    return scenes != nullptr && scenes->LoadScene(indexScene);
}

void LoadSceneManager::LoadEasyScene(int sceneIndex, const std::string& panelName) {
    StartSequence(LoadEasyAsync(sceneIndex, panelName));
}

// The name is taken by value because a sequence can outlive the caller's string; a reference could
// dangle after the first wait.
engine::Sequence LoadSceneManager::LoadEasyAsync(int sceneIndex, std::string /*panelName*/) {
    engine::SceneManager* scenes = Scenes("load a scene in the background");
    if (scenes == nullptr) co_return;
    async = scenes->LoadSceneAsync(sceneIndex);
    while (!async->isDone()) co_await engine::Wait(0.0f);
    // The last value is copied before the operation is released; LoadProgress keeps returning it
    // until another load runs.
    progress = async->progress();
    async.reset();
}

void LoadSceneManager::Update(float /*dt*/) {
    if (async) progress = async->progress();
}

bool LoadSceneManager::JudgeIsMainScene(int tarSceneIndex) const {
    const auto* scenes = world().GetSystem<engine::SceneManager>();
    // Compares with the index passed in, not with a fixed main scene; without a scene manager the
    // answer is false and nothing is logged.
    return scenes != nullptr && scenes->activeSceneIndex() == tarSceneIndex;
}

}  // namespace quorvin

#pragma once
// Scenes: a build list of scene templates by index (0 start-up, 1 main).
//
// A scene file is a template whose root is only a container: its children become the world's roots
// (references between them are paths from that container). Loading a scene destroys every root not
// marked to survive scene changes (Node::SetSurvivesSceneChange / DontDestroyOnLoad), then
// instantiates the scene's roots.
//
// Switch point: outside a frame LoadScene switches at once; inside a frame (called from Update, a
// sequence, ...) the scene is read at once, so errors come back to the caller, and the switch happens
// at the end of that frame, after deferred destroys. Background loads read the scene in one frame,
// report 0.9, and switch in a later frame at the same point.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Node;
class World;

class SceneLoadOperation {
public:
    // 0 when requested, 0.9 once the scene is read, 1 when switched in.
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // Set when the load failed (isDone() is then true and the old scene stays).
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int sceneIndex() const { return sceneIndex_; }
    // While false the load holds at 0.9 (a loading screen decides when to switch).
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int sceneIndex_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
    TemplatePtr scene_;
};

class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world, std::vector<std::string> buildList = {});

    void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    [[nodiscard]] const std::vector<std::string>& buildList() const { return buildList_; }

    // False (logged) for an unknown index or a scene that does not load; the current scene then stays.
    bool LoadScene(int index);
    // Never null; a bad index gives an operation that is already done, with error() set.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);

    // The build index of the scene last switched in, -1 before any.
    [[nodiscard]] int activeSceneIndex() const { return activeIndex_; }
    // Marks the node's root to survive scene changes.
    static void DontDestroyOnLoad(Node& node);

    void AfterDestroys(World& world) override;

private:
    [[nodiscard]] TemplatePtr ReadScene(int index, std::string& error) const;
    bool SwitchTo(int index, const Template& scene, std::string& error);

    World* world_;
    std::vector<std::string> buildList_;
    int activeIndex_ = -1;
    // A synchronous load requested inside a frame, switched in at AfterDestroys.
    std::shared_ptr<SceneLoadOperation> pendingSync_;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace engine

/*
 * Switches the world between scenes picked by index from a build list, either in one call or
 * through a queue of background loads. Both routes check the index and read the template before
 * they touch the world, then share one step that destroys the outgoing roots and instantiates the
 * new ones. Requests that cannot switch at once wait in pendingSync_ or async_, and AfterDestroys
 * carries them out, the synchronous one first.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world, std::vector<std::string> buildList)
    : world_(&world), buildList_(std::move(buildList)) {}

TemplatePtr SceneManager::ReadScene(int index, std::string& error) const {
    if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) {
        error = "scene index " + std::to_string(index) + " is not in the build list (" +
                std::to_string(buildList_.size()) + " scenes)";
        return nullptr;
    }
    // This overload of Load does not log, so the callers do, adding the scene index.
    return Resources::Load<Template>(buildList_[static_cast<std::size_t>(index)], error);
}

bool SceneManager::SwitchTo(int index, const Template& scene, std::string& error) {
    std::vector<Node*> leaving;
    // The roots are gathered first because destroying one changes the list this loop walks.
    for (const auto& root : world_->roots()) {
        // Roots already marked for destruction go at the next flush anyway.
        if (!root->survivesSceneChange() && !root->IsPendingDestroy()) leaving.push_back(root.get());
    }
    for (Node* root : leaving) world_->DestroyImmediate(*root);
    Result<std::vector<Node*>> roots = InstantiateRoots(scene, *world_);
    if (!roots) {
        error = roots.error();
        return false;
    }
    activeIndex_ = index;
    Log::Info("scene " + std::to_string(index) + " (" + buildList_[static_cast<std::size_t>(index)] + ") loaded");
    return true;
}

bool SceneManager::LoadScene(int index) {
    std::string error;
    TemplatePtr scene = ReadScene(index, error);
    if (!scene) {
        Log::Error("cannot load scene " + std::to_string(index) + ": " + error);
        return false;
    }
    // Mid-frame the callers' loops still walk the old scene: switch once the frame's destroys are done.
    if (world_->InFrame()) {
        // There is one slot: a second call in the same frame replaces the first, so the last
        // request wins.
        pendingSync_ = std::make_shared<SceneLoadOperation>();
        pendingSync_->sceneIndex_ = index;
        pendingSync_->scene_ = std::move(scene);
        return true;
    }
    // InstantiateRoots has logged its own error.
    return SwitchTo(index, *scene, error);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneIndex_ = index;
    if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) {
        op->error_ = "scene index " + std::to_string(index) + " is not in the build list (" +
                     std::to_string(buildList_.size()) + " scenes)";
        op->done_ = true;
        Log::Error("cannot load scene " + std::to_string(index) + ": " + op->error_);
        return op;
    }
    async_.push_back(op);
    return op;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* root = &node;
    while (root->parent() != nullptr) root = root->parent();
    root->SetSurvivesSceneChange(true);
}

void SceneManager::AfterDestroys(World& /*world*/) {
    // The slot is emptied before switching, so a request stored there while the new scene wakes is
    // kept for the next call.
    if (auto op = std::exchange(pendingSync_, nullptr)) {
        std::string error;
        if (!SwitchTo(op->sceneIndex_, *op->scene_, error)) op->error_ = error;
    }
    if (async_.empty()) return;
    // One step of the oldest background load per frame: read it, then switch it in a later frame.
    std::shared_ptr<SceneLoadOperation> op = async_.front();
    // With loads X and Y queued and activation allowed, successive calls read X, switch X, read Y,
    // switch Y. A load held by allowSceneActivation also holds those behind it.
    if (!op->scene_) {
        std::string error;
        op->scene_ = ReadScene(op->sceneIndex_, error);
        if (!op->scene_) {
            op->error_ = error;
            op->done_ = true;
            Log::Error("cannot load scene " + std::to_string(op->sceneIndex_) + ": " + error);
            async_.erase(async_.begin());
            return;
        }
        op->progress_ = 0.9f;
        return;
    }
    if (!op->allowSceneActivation) return;
    std::string error;
    if (!SwitchTo(op->sceneIndex_, *op->scene_, error)) op->error_ = error;
    // The operation may outlive the load in the caller's hands, so it lets go of the template
    // here.
    op->scene_.reset();
    op->progress_ = 1.0f;
    op->done_ = true;
    async_.erase(async_.begin());
}

}  // namespace engine

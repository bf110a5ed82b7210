#pragma once
// `--watch` (window): when the current level's template or one of its option items changes on disk,
// the level is made afresh from the file in place of the old one, at the camera stage the author is
// looking at, and the option items are reloaded if the options are on screen. A file that no longer
// loads is reported and the old level stays. The content checks of `--validate` for that level are
// logged with it, so an author sees a broken rule at once.
#include <filesystem>
#include <map>
#include <string>

#include "app/hosts/FrameObserver.h"

namespace app {

class LevelWatcher final : public FrameObserver {
public:
    explicit LevelWatcher(std::filesystem::path assetRoot, double pollSeconds = 0.5)
        : assetRoot_(std::move(assetRoot)), pollSeconds_(pollSeconds) {}

    [[nodiscard]] bool BeforeStep(engine::World& world, double frameTime, std::string& error) override;

    [[nodiscard]] int reloads() const { return reloads_; }

private:
    using Stamps = std::map<std::string, std::filesystem::file_time_type>;
    // The level template and option item files of the template named `levelName` ("Level_3").
    [[nodiscard]] Stamps Snapshot(const std::string& levelName) const;
    // True when the level was re-created (or reported as broken); false while it is busy.
    bool Reload(bool levelChanged);

    std::filesystem::path assetRoot_;
    double pollSeconds_ = 0.5;
    double nextPoll_ = 0.0;
    std::string watchedLevel_;
    Stamps stamps_;
    bool pendingLevel_ = false;  // a change seen while the level was busy
    bool pendingItems_ = false;
    int reloads_ = 0;
};

}  // namespace app

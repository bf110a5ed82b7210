#pragma once
// The lock of one data dir, held for the life of the game, and taken again when the dir was
// removed and made anew under it: the old lock then guards a file nobody can open, and a second
// game could start on the new dir and save its stale progress over ours.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/DirLock.h"

namespace engine::platform {

class DirOwner {
public:
    // Null with `error` as DirLock::Acquire gives it.
    [[nodiscard]] static std::shared_ptr<DirOwner> Claim(const std::filesystem::path& dir, std::string& error);

    // Takes the lock of the dir as it is now; the old one is let go only once the new one is held.
    // False with `error` naming who holds the new dir ("data dir /x is in use by process 123 ...").
    [[nodiscard]] bool Reclaim(std::string& error);

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

    DirOwner(std::filesystem::path dir, std::unique_ptr<DirLock> lock) : dir_(std::move(dir)), lock_(std::move(lock)) {}

private:
    std::filesystem::path dir_;
    std::unique_ptr<DirLock> lock_;
};

}  // namespace engine::platform

/*
 * Keeps a directory's path beside its lock, so the same path can be locked again later.
 */
#include "engine/core/DirOwner.h"

namespace engine::platform {

std::shared_ptr<DirOwner> DirOwner::Claim(const std::filesystem::path& dir, std::string& error) {
    auto lock = DirLock::Acquire(dir, error);
    if (!lock) return nullptr;
    return std::make_shared<DirOwner>(dir, std::move(lock));
}

bool DirOwner::Reclaim(std::string& error) {
    // Separately opened files conflict even within one process, so this fails while dir_ still
    // contains the file lock_ holds.
    auto lock = DirLock::Acquire(dir_, error);
    if (!lock) return false;
    lock_ = std::move(lock);
    return true;
}

}  // namespace engine::platform

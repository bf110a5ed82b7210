#pragma once
// One process per data dir: an advisory lock on a file in the dir, held for the life of the
// object. The operating system drops it when the process ends however it ends, so a killed game
// never blocks the next start.
//
//   std::string error;
//   auto lock = engine::platform::DirLock::Acquire(dataDir, error);
//   if (!lock) return fail(error);   // "data dir /x is in use by process 123 (game) ..."
#include <filesystem>
#include <memory>
#include <string>

namespace engine::platform {

class DirLock {
public:
    static constexpr const char* kFileName = "owner.lock";

    // Takes <dir>/owner.lock and writes this process's id into it. Null with `error` naming the
    // dir and the process that holds it, or the reason the lock file cannot be opened.
    [[nodiscard]] static std::unique_ptr<DirLock> Acquire(const std::filesystem::path& dir, std::string& error);

    explicit DirLock(int fd) : fd_(fd) {}
    ~DirLock();
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace engine::platform

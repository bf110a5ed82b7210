/*
 * Wraps the operating system calls the engine needs: environment, directories, executable path,
 * clock, vibration and stderr. Data dir resolution picks one candidate path, then creates it and
 * restricts it to its owner before handing it back. Failures come back as an empty value or as
 * false with an error text, not as exceptions thrown here.
 */
#include "engine/core/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

std::string_view PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop: return "desktop";
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhone: return "iphone";
    }
    return "desktop";
}

// Matches exactly, case included, so "Android" gives nullopt. A new platform must be added to this
// list as well as to the switch above.
std::optional<RuntimePlatform> ParsePlatform(std::string_view text) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhone}) {
        if (text == PlatformName(p)) return p;
    }
    return std::nullopt;
}

namespace platform {

std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data dir " + dir.string() + ": " + ec.message();
        return false;
    }
    // Runs for a directory that already existed too, so looser permissions are tightened on each
    // call.
    if (::chmod(dir.c_str(), 0700) != 0) {
        // Saved at once, because building the message may overwrite errno.
        const int why = errno;
        error = why == EROFS ? "data dir " + dir.string() + " is on a read-only file system; saving needs a writable one"
                             : "cannot restrict data dir " + dir.string() + " to its owner: " + std::strerror(why);
        return false;
    }
    return true;
}

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& explicitDir, const AppIdentity& app,
                                     std::string& error) {
    std::filesystem::path dir;
    if (explicitDir && !explicitDir->empty()) {
        // Taken as given, without the app folder appended.
        dir = *explicitDir;
    } else if (auto xdg = GetEnv("XDG_DATA_HOME")) {
        dir = std::filesystem::path(*xdg) / app.folderName;
    } else if (auto home = GetEnv("HOME")) {
        dir = std::filesystem::path(*home) / ".local" / "share" / app.folderName;
    } else {
        error = "no data dir: pass --data-dir or set HOME";
        return {};
    }
    if (!EnsurePrivateDirectory(dir, error)) return {};
    return dir;
}

std::filesystem::path ExecutableDir() {
    char buffer[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    // readlink writes no terminator, so the returned length bounds the string.
    return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length))).parent_path();
}

std::thread::id CurrentThread() { return std::this_thread::get_id(); }

double WallClockSeconds() {
    using namespace std::chrono;
    // The system clock can jump when it is adjusted, so differences are unfit for measuring
    // durations.
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
#ifdef __EMSCRIPTEN__
    // Browsers without the vibration call answer with an error; there is nothing else to try.
    (void)emscripten_vibrate(milliseconds);
#endif
}

StderrSilence::StderrSilence() {
#ifndef __EMSCRIPTEN__
    // Text buffered before the silence still reaches the real stderr.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
        ::close(saved_);
        // Tells the destructor there is nothing to restore.
        saved_ = -1;
    }
    ::close(null);
#endif
}

StderrSilence::~StderrSilence() {
    if (saved_ < 0) return;
    // Flushed while the descriptor still points at /dev/null, so muted text can't surface after
    // the restore.
    std::fflush(stderr);
    (void)::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace platform
}  // namespace engine

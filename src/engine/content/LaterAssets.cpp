/*
 * Keeps a process-wide list of asset packs that are still to come, so that callers can ask whether
 * a missing resource is merely late. Expect adds a pack, Arrived removes it, and the queries look
 * through what is left. One mutex guards the list, and each public method holds it while touching
 * the list.
 */
#include "engine/content/LaterAssets.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

struct Pack {
    std::string name;
    std::vector<std::string> resourcePaths;  // the files without their extensions
    bool awaited = false;
};

struct State {
    std::mutex mutex;
    std::vector<Pack> pending;
};

State& TheState() {
    static State state;
    return state;
}

std::string WithoutExtension(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t dot = file.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" stays whole, while
    // "fonts/main.ttf" becomes "fonts/main".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

}  // namespace

void LaterAssets::Expect(std::string pack, std::vector<std::string> files, bool awaited) {
    Pack entry{std::move(pack), {}, awaited};
    for (const std::string& file : files) entry.resourcePaths.push_back(WithoutExtension(file));
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(entry));
}

void LaterAssets::Arrived(std::string_view pack) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Removes each entry with this name, so a pack expected twice is cleared by one arrival; an
    // unknown name changes nothing.
    s.pending.erase(std::remove_if(s.pending.begin(), s.pending.end(), [&](const Pack& p) { return p.name == pack; }),
                    s.pending.end());
}

bool LaterAssets::Pending(std::string_view resourcePath) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.pending.begin(), s.pending.end(), [&](const Pack& p) {
        // The comparison is exact, so the path must come without its extension.
        return std::find(p.resourcePaths.begin(), p.resourcePaths.end(), resourcePath) != p.resourcePaths.end();
    });
}

bool LaterAssets::AwaitedPending() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.pending.begin(), s.pending.end(), [](const Pack& p) { return p.awaited; });
}

std::vector<std::string> LaterAssets::PendingPacks() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> names;
    // Names are copied, so the result stays valid after the lock is released.
    for (const Pack& p : s.pending) names.push_back(p.name);
    return names;
}

void LaterAssets::Reset() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
}

}  // namespace engine

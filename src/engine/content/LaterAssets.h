#pragma once
// Asset files that a host delivers after the start, in packs (the web build fetches them while
// the loading screen runs): which are still on their way. A pack may be awaited (a scene that
// needs it waits for it) or not (what uses its files takes them when they arrive). Where every
// file is there from the start (desktop, headless) nothing is expected and nothing is pending.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LaterAssets {
public:
    // A pack on its way: its name and its files, relative to the asset root with their extensions
    // ("Audio/Bgm_Main.ogg").
    static void Expect(std::string pack, std::vector<std::string> files, bool awaited);
    // The pack's files are all in place under the asset root.
    static void Arrived(std::string_view pack);

    // Whether the resource path (no extension: "Audio/Bgm_Main") names a file still on its way.
    [[nodiscard]] static bool Pending(std::string_view resourcePath);
    // Whether an awaited pack is still on its way.
    [[nodiscard]] static bool AwaitedPending();
    // The packs still on their way, in the order they were expected.
    [[nodiscard]] static std::vector<std::string> PendingPacks();

    // Forgets every pack (tests).
    static void Reset();
};

}  // namespace engine

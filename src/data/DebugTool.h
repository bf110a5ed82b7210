#pragma once
// The switchable log for the game's informational messages. Errors bypass it and go straight
// to the engine log.
#include <string_view>

namespace quorvin {

class DebugTool {
public:
    DebugTool() = delete;

    // On at start so that start-up messages show; the bridge later follows the debug-version switch.
    static inline bool isNeedPopLog = true;

    static void Log(std::string_view info);
};

}  // namespace quorvin

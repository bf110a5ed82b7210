/*
 * Forwards messages to the engine's info log, dropping them unqueued while isNeedPopLog is false.
 */
#include "data/DebugTool.h"

#include "engine/core/Log.h"

namespace quorvin {

void DebugTool::Log(std::string_view info) {
    if (isNeedPopLog) engine::Log::Info(info);
}

}  // namespace quorvin

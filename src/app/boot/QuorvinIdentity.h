#pragma once
// The names the program goes by on disk: its data-dir folder and the variable naming its assets.
#include "engine/core/Platform.h"

namespace app {

[[nodiscard]] inline engine::platform::AppIdentity QuorvinIdentity() { return {"quorvin", "QUORVIN_ASSETS"}; }

}  // namespace app

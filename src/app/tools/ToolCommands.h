#pragma once
// The executable's commands that check content instead of playing it.
#include "app/AppOptions.h"

namespace app {

// `--validate`: one line per fault on standard output, then the summary; 0 when clean, 1 on any fault.
[[nodiscard]] int RunValidation(const AppOptions& options);

}  // namespace app

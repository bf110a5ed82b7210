/*
 * Checks the pass index and opens the line list; adding the vertices and calling End are left to
 * the caller.
 */
#include "animation/LineListMaterial.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImmediateLines.h"

namespace quorvin {

bool LineListMaterial::SetPass(int pass, engine::ImmediateLines& lines) const {
    // With one pass, only index 0 gets through.
    if (pass < 0 || pass >= kPassCount) {
        engine::Log::Error("LineListMaterial: no pass " + std::to_string(pass) + "; it has " +
                           std::to_string(kPassCount));
        return false;
    }
    lines.Begin();
    return true;
}

}  // namespace quorvin

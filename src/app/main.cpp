/*
 * Parses the arguments, then either runs one of the tool commands or builds an App, gives it its
 * boot steps and returns Run's result as the exit code.
 */
#include <cstdio>

#include "app/boot/App.h"
#include "app/boot/AppOptions.h"
#include "app/boot/BrowserOptions.h"
#include "app/boot/GameBoot.h"
#include "app/tools/ToolCommands.h"

int main(int argc, char** argv) {
    app::ParsedOptions parsed;
    if constexpr (app::kDeveloperTools) {
        parsed = app::ParseOptions(argc, argv);
    } else {
        parsed = app::ParseBrowserOptions(argc, argv);
    }
    // No options need not mean failure: with exit code 0 the message goes to stdout, otherwise to
    // stderr.
    if (!parsed.options) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.c_str(), stdout);
        } else {
            std::fprintf(stderr, "quorvin: %s\n", parsed.message.c_str());
        }
        return parsed.exitCode;
    }
    if constexpr (app::kDeveloperTools) {
        // Validation wins if both are set; both return before an App exists.
        if (parsed.options->validate) return app::RunValidation(*parsed.options);
        if (parsed.options->collectGlyphs) return app::RunGlyphCollection(*parsed.options);
    }
    app::App app(*parsed.options);
    app.SetBoot(app::QuorvinBootSteps());
    if constexpr (app::kDeveloperTools) {
        if (parsed.options->demo) app.SetBoot(app::BootDemo);
    }
    return app.Run();
}

#include <cstdio>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.c_str(), stdout);
        } else {
            std::fprintf(stderr, "quorvin: %s\n", parsed.message.c_str());
        }
        return parsed.exitCode;
    }
    app::App app(*parsed.options);
    app.SetBoot(app::BootDemo);
    return app.Run();
}

#include <cstdio>
#include <cstring>

#include "engine/core/World.h"

// Interim entry point until the window and headless hosts land.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvin %s\n", QUORVIN_VERSION);
            return 0;
        }
    }
    engine::World world;
    for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 60.0f);
    std::printf("quorvin %s: engine ran %llu frames\n", QUORVIN_VERSION,
                static_cast<unsigned long long>(world.frameCount()));
    return 0;
}

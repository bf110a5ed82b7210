// Scenes and prefabs: the template parser with every component of the game registered.
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "flow/GameComponents.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    quorvin::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_targets::ParseTemplate(fuzz_support::Text(data, size))) __builtin_trap();
    return 0;
}

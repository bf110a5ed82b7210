// Resource paths as content names them: the path rule, then the lookup under the shipped assets.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_targets::LookUpResourcePath(fuzz_support::Text(data, size))) __builtin_trap();
    return 0;
}

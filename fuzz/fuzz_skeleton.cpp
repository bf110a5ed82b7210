// Skeleton files: bones, slots, attachments and animation timelines.
#include <string>

#include "FuzzSupport.h"
#include "engine/anim/SkeletonData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

// Returning 0 for refused inputs too lets libFuzzer keep those that reach new code in its corpus,
// where they can be mutated further.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto skeleton = engine::SkeletonData::Parse(fuzz_support::Text(data, size), "fuzz.json", error);
    static_cast<void>(skeleton);
    return 0;
}

// Animator controllers: clips, triggers and their skeleton animation names.
#include <string>

#include "FuzzSupport.h"
#include "engine/anim/AnimatorController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    // The result and the error text are both dropped: a refused document is an ordinary outcome,
    // so only a crash, hang or sanitizer report counts as a finding.
    const auto controller = engine::AnimatorController::Parse(fuzz_support::Text(data, size), "fuzz.json", error);
    static_cast<void>(controller);
    return 0;
}

// The WAV and Ogg headers read when a sound is loaded.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto clip = engine::AudioClip::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz", error);
    static_cast<void>(clip);
    return 0;
}

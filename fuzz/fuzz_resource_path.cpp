// Resource paths as content names them: the path rule, then the lookup under the shipped assets.
#include <string>

#include "FuzzSupport.h"
#include "engine/content/Resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path = fuzz_support::Text(data, size);
    std::string reason;
    const bool safe = engine::Resources::IsSafePath(path, &reason);
    std::string error;
    const auto found = engine::Resources::FindFile(path, {".json", ".xml", ".wav"}, error);
    // Whatever the rule refuses must never be looked up, let alone found.
    if (!safe && found) __builtin_trap();
    if (found) {
        const std::string root = engine::Resources::Root().lexically_normal().string();
        if (found->lexically_normal().string().rfind(root, 0) != 0) __builtin_trap();
    }
    return 0;
}

// The level catalogue's XML documents, read as the game reads them: from Config/ under a resource
// root of the harness's own, holding the input as Config/LevelIDData.xml.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    engine::Resources::SetRoot(std::filesystem::temp_directory_path() /
                               ("quorvin-fuzz-catalogue-" + std::to_string(::getpid())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_targets::LoadCatalogue(fuzz_support::Text(data, size))) __builtin_trap();
    return 0;
}

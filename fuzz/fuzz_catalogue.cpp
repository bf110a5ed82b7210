// The level catalogue's XML documents, read as the game reads them: from Config/ under a resource
// root of the harness's own, holding the input as Config/LevelIDData.xml.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "data/LevelDataManager.h"

namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    Root() = std::filesystem::temp_directory_path() / ("quorvin-fuzz-catalogue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Root() / "Config");
    engine::Resources::SetRoot(Root());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(Root() / "Config" / "LevelIDData.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quorvin::LevelDataManager catalogue;
    quorvin::LevelDataManager::Table table;
    catalogue.LoadLevelData("LevelIDData", "LevelIDDatas", "LevelIDData", table);
    return 0;
}

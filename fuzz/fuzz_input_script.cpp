// Scripted input (--input): JSON lines of pointer events and taps.
#include <string>

#include "FuzzSupport.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietWithShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::InputScript script;
    std::string error;
    static_cast<void>(app::InputScript::Parse(std::string(fuzz_support::Text(data, size)), "fuzz.jsonl", script, error));
    return 0;
}

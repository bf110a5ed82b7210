#pragma once
// What every harness needs once per process: a quiet log (a bad input is expected to be logged,
// and printing every one would slow the fuzzer to a crawl) and the shipped assets as the resource
// root, so that references from one file to another resolve as in the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace fuzz_support {

inline void QuietWithShippedAssets() {
    engine::Log::SetStderrThreshold(engine::LogLevel::Off);
    engine::Resources::SetRoot(QUORVIN_SOURCE_ASSETS);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support

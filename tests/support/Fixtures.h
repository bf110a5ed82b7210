#pragma once
// Whole-file reads of test fixtures (tests/fixtures) and shipped assets (assets/), failing the test
// that asked when the file is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string ReadWholeFile(const std::string& file, const char* what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << what << " " << file;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ReadFixture(const std::string& relative) {
    return ReadWholeFile(std::string(QUORVIN_TEST_FIXTURES) + "/" + relative, "fixture");
}

inline std::string ReadAsset(const std::string& relative) {
    return ReadWholeFile(std::string(QUORVIN_SOURCE_ASSETS) + "/" + relative, "asset");
}

}  // namespace testing_support

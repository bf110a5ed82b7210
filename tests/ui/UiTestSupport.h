#pragma once
// Shared pieces of the screens' tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ui_test {

inline std::string ReadFixture(const std::string& relative) {
    const std::string file = std::string(QUORVIN_TEST_FIXTURES) + "/" + relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read fixture " << file;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ui_test

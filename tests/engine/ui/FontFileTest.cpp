// The font file's shared pages: every read returns the file's own bytes wherever it starts and
// ends (across pages, at the end, past it, after pages were dropped), and the face's stream seeks
// as SDL's own streams do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/FontFile.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::FontFile;

std::vector<char> Pattern(std::size_t size) {
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) % 251);
    return bytes;
}

std::filesystem::path WriteFile(const std::filesystem::path& dir, const std::vector<char>& bytes) {
    const auto path = dir / "font.ttf";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(FontFile, ReadsGiveTheFileBytesWhereverTheyFall) {
    testing_support::TempDir dir;
    const std::int64_t page = FontFile::kPageBytes;
    // More pages than are kept, the last one short.
    const auto bytes = Pattern(static_cast<std::size_t>(page * (FontFile::kMaxPages + 3) + 100));
    std::string error;
    auto file = FontFile::Open(WriteFile(dir.path(), bytes), error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->size(), static_cast<std::int64_t>(bytes.size()));

    struct Case {
        std::int64_t at;
        std::size_t count;
        std::size_t expected;
    };
    const std::int64_t end = file->size();
    const Case cases[] = {
        {0, 2, 2},                                      // a field at the start
        {page - 3, 10, 10},                             // across a page boundary
        {page * 2 - 1, static_cast<std::size_t>(page * 3), static_cast<std::size_t>(page * 3)},  // several pages
        {end - 50, 200, 50},                            // cut at the end
        {end, 4, 0},                                    // at the end
        {end + 4096, 4, 0},                             // past it
        {5, 3, 3},                                      // a page read long ago, since dropped
    };
    // Twice over every page first, so that the early pages are dropped and read again.
    std::vector<char> scratch(static_cast<std::size_t>(page));
    for (std::int64_t at = 0; at < end; at += page) file->Read(at, scratch.data(), 1);
    for (const Case& c : cases) {
        std::vector<char> out(c.count, 'x');
        EXPECT_EQ(file->Read(c.at, out.data(), c.count), c.expected) << "at " << c.at;
        for (std::size_t i = 0; i < c.expected; ++i) {
            ASSERT_EQ(out[i], bytes[static_cast<std::size_t>(c.at) + i]) << "at " << c.at << " + " << i;
        }
    }
}

TEST(FontFile, StreamsSeekAndReadAsSdlStreamsDo) {
    testing_support::TempDir dir;
    const auto bytes = Pattern(10000);
    std::string error;
    auto file = FontFile::Open(WriteFile(dir.path(), bytes), error);
    ASSERT_NE(file, nullptr) << error;
    SDL_RWops* rw = FontFile::OpenStream(file, error);
    ASSERT_NE(rw, nullptr) << error;
    file.reset();  // the stream keeps the file

    EXPECT_EQ(SDL_RWsize(rw), 10000);
    EXPECT_EQ(SDL_RWseek(rw, 9990, RW_SEEK_SET), 9990);
    char out[8] = {};
    EXPECT_EQ(SDL_RWread(rw, out, 4, 2), 2u);  // whole objects only
    EXPECT_EQ(out[0], bytes[9990]);
    EXPECT_EQ(SDL_RWtell(rw), 9998);
    EXPECT_EQ(SDL_RWread(rw, out, 4, 1), 0u) << "two bytes are left, not four";
    EXPECT_EQ(SDL_RWseek(rw, -10, RW_SEEK_END), 9990);
    EXPECT_EQ(SDL_RWseek(rw, -5, RW_SEEK_CUR), 9985);
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, out, 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(rw), 0);
}

TEST(FontFile, AFontThatCannotBeUsedIsRefusedWithItsFileNamed) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_EQ(FontFile::Open(dir.path() / "missing.ttf", error), nullptr);
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;

    dir.Write("Fonts/Short.ttf", "OTTO");
    testing_support::ScopedResourceRoot root(dir.path());
    error.clear();
    EXPECT_EQ(engine::LoadFont("Fonts/Short", error), nullptr);
    EXPECT_NE(error.find("Short.ttf: not a font file (4 bytes)"), std::string::npos) << error;
}

}  // namespace

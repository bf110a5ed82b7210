#pragma once
// A font file read in pages that all faces of the font share: a face reads a glyph in small pieces
// (its outline, its advance in the horizontal metrics, its height in the vertical ones) and a
// face is opened for each size a text animates through, so the metrics' pages are read once for
// all of them. The pages kept are bounded: the file is never all in memory (1.2 MB for the CJK
// font, nearly every glyph of which some text draws).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine {

class FontFile {
public:
    // Null with `error` naming the file when it cannot be opened.
    [[nodiscard]] static std::shared_ptr<FontFile> Open(const std::filesystem::path& file, std::string& error);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    [[nodiscard]] std::int64_t size() const { return size_; }
    // Up to `count` bytes from `at`, fewer at the end of the file or on a read error. Any thread.
    std::size_t Read(std::int64_t at, void* out, std::size_t count);

    // A stream over the file for a face (SDL_ttf closes it with the face); it keeps the file.
    [[nodiscard]] static SDL_RWops* OpenStream(const std::shared_ptr<FontFile>& file, std::string& error);

    static constexpr std::int64_t kPageBytes = 4096;
    static constexpr std::size_t kMaxPages = 64;

private:
    struct Page {
        std::int64_t start = -1;
        std::int64_t length = 0;
        std::uint64_t lastUsed = 0;
        std::vector<char> bytes;
    };

    FontFile(int fd, std::int64_t size) : fd_(fd), size_(size) {}
    const Page* PageAt(std::int64_t at);

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::mutex mutex_;
    std::vector<Page> pages_;
    std::uint64_t uses_ = 0;
};

}  // namespace engine

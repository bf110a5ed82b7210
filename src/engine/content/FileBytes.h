#pragma once
// A whole file's bytes, read-only: mapped where the system can, so that only the pages a reader
// touches are resident (a font's tables and the glyphs drawn, not its whole file), else read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileBytes {
public:
    // The file mapped, or read when it cannot be mapped; nullopt with `error` naming the file.
    [[nodiscard]] static std::optional<FileBytes> Open(const std::filesystem::path& file, std::string& error);

    explicit FileBytes(std::vector<std::uint8_t> bytes);
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    [[nodiscard]] const std::uint8_t* data() const { return data_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool mapped() const { return mapping_ != nullptr; }

private:
    FileBytes() = default;
    void Release();

    std::vector<std::uint8_t> read_;  // the bytes when not mapped
    void* mapping_ = nullptr;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace engine

/*
 * Gives read-only access to a file through a memory mapping, or through a private copy when
 * mapping is not possible. Open chooses between the two; data_ and size_ then describe the bytes
 * the same way in both cases. Moving hands the mapping over, so exactly one object unmaps it.
 */
#include "engine/content/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/content/Resources.h"

namespace engine {

namespace {

// Closes the descriptor however Open returns: the mapping stays valid without it.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<FileBytes> FileBytes::Open(const std::filesystem::path& file, std::string& error) {
    Descriptor d{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (d.fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Mapping a length of zero is an error, and a pipe reports no usable size, so both go to the
    // read below.
    if (::fstat(d.fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, d.fd, 0);
        if (mapping != MAP_FAILED) {
            FileBytes bytes;
            bytes.mapping_ = mapping;
            bytes.data_ = static_cast<const std::uint8_t*>(mapping);
            bytes.size_ = size;
            return bytes;
        }
    }
    // Empty files, pipes and systems without mappings: read it.
    std::string text;
    if (!Resources::ReadFile(file, text, error)) return std::nullopt;
    return FileBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Members initialise in declaration order, so read_ already holds the bytes when data_ and size_
// are taken from it.
FileBytes::FileBytes(std::vector<std::uint8_t> bytes)
    : read_(std::move(bytes)), data_(read_.data()), size_(read_.size()) {}

FileBytes::FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        Release();
        read_ = std::move(other.read_);
        // Clearing the source's pointer keeps its destructor from unmapping memory that now
        // belongs here.
        mapping_ = std::exchange(other.mapping_, nullptr);
        size_ = std::exchange(other.size_, 0);
        data_ = mapping_ != nullptr ? static_cast<const std::uint8_t*>(mapping_) : read_.data();
        other.data_ = nullptr;
    }
    return *this;
}

FileBytes::~FileBytes() { Release(); }

void FileBytes::Release() {
    // Unmapping needs the original length, so size_ is reset only afterwards.
    if (mapping_ != nullptr) ::munmap(mapping_, size_);
    mapping_ = nullptr;
    read_.clear();
    data_ = nullptr;
    size_ = 0;
}

}  // namespace engine

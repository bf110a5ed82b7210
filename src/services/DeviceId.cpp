/*
 * Keeps one random id per file: a valid stored id is reused, while a missing or damaged one leads
 * to a new id that is written before it is handed out. Errors come back as a Status and leave the
 * caller's `id` unchanged.
 */
#include "services/DeviceId.h"

#include <cstdint>
#include <random>
#include <system_error>

#include "services/ServiceFiles.h"

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDeviceIdLength = 32;

}  // namespace

// Uppercase digits are refused, in line with what NewDeviceId() produces.
bool IsDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(kDeviceIdLength);
    while (id.size() < kDeviceIdLength) {
        std::uint32_t bits = entropy();
        // Takes the low four bits first, eight digits per draw: 0x1234abcd adds "dcba4321", and
        // four draws fill the id.
        for (int nibble = 0; nibble < 8 && id.size() < kDeviceIdLength; ++nibble, bits >>= 4) {
            id.push_back(kHex[bits & 0xFu]);
        }
    }
    return id;
}

Status LoadOrCreateDeviceId(const fs::path& file, const ServiceLog& log, std::string& id) {
    std::error_code error;
    if (fs::exists(file, error)) {
        std::string text;
        if (const Status read = ReadTextFile(file, text); !read.IsOk()) return read;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (IsDeviceId(text)) {
            id = text;
            return Status::Ok();
        }
        // The damaged file must be out of the way first; if it cannot be moved, the call fails
        // instead of overwriting it.
        const fs::path aside = MoveAside(file);
        if (aside.empty()) {
            return Status::Error(file.string() + ": not a device id (32 lowercase hex digits) and cannot be moved aside");
        }
        log.Error(file.string() + ": not a device id (32 lowercase hex digits); kept as " + aside.string() +
                  ", a new id replaces it");
    }
    if (const Status dir = EnsureDirectory(file.parent_path()); !dir.IsOk()) return dir;
    std::string fresh = NewDeviceId();
    if (const Status written = WriteFileAtomically(file, fresh + "\n"); !written.IsOk()) return written;
    // Only after the write succeeded, so no id is reported that the next launch could not find.
    id = std::move(fresh);
    return Status::Ok();
}

}  // namespace services

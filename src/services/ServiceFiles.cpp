/*
 * Creates directories, reads and replaces whole text files, and renames damaged ones. Failures
 * come back as a Status naming the path, or as an empty path from MoveAside; the filesystem calls
 * take an error_code, so they report errors without throwing.
 */
#include "services/ServiceFiles.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace services {

namespace fs = std::filesystem;

Status EnsureDirectory(const fs::path& dir) {
    std::error_code error;
    if (dir.empty() || fs::is_directory(dir, error)) return Status::Ok();
    if (!fs::create_directories(dir, error) && error) {
        return Status::Error("cannot create directory " + dir.string() + ": " + error.message());
    }
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
    return Status::Ok();
}

Status ReadTextFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error("cannot open " + file.string() + " for reading");
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Status::Error("cannot read " + file.string());
    return Status::Ok();
}

Status WriteFileAtomically(const fs::path& file, const std::string& text) {
    fs::path temporary = file;
    // += extends the file name, giving permissions.json.tmp in the same directory, so the rename
    // stays within one filesystem.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Error("cannot open " + temporary.string() + " for writing");
        out << text;
        // Flushing pushes buffered text out now, so a failed write shows in the check below,
        // before the old file is replaced.
        out.flush();
        if (!out) return Status::Error("cannot write " + temporary.string());
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return Status::Error("cannot replace " + file.string() + ": " + error.message());
    }
    return Status::Ok();
}

fs::path MoveAside(const fs::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path aside = file;
        // For second 1700000000 the first try ends in .corrupt-1700000000, the next in
        // .corrupt-1700000000-1, so a damaged file kept earlier in the same second is not
        // overwritten.
        aside += ".corrupt-" + std::to_string(seconds) + (attempt == 0 ? "" : "-" + std::to_string(attempt));
        if (fs::exists(aside, error)) continue;
        fs::rename(file, aside, error);
        return error ? fs::path{} : aside;
    }
    return {};
}

}  // namespace services

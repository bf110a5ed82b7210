/*
 * Gives the tests a directory that cleans up after itself, a log sink that can be searched, and
 * readers for the files a service writes. TempDir should be declared before the service that uses
 * its path, so that removal comes after the service has finished writing. LogCapture may be
 * written by a worker while the test reads it, so every access takes its mutex.
 */
#pragma once
// Helpers for the service tests: a scratch data dir, a log capture and a JSON-lines reader.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/ServiceLog.h"

namespace services::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvin-services-XXXXXX").string();
        // mkdtemp creates the directory and replaces the trailing X characters in place, which is
        // why the pattern is a mutable string and becomes the path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time, possibly while the other owner still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    // The returned function keeps a pointer to this object, so the capture must outlive whatever
    // holds the sink.
    [[nodiscard]] LogSink Sink() {
        return [this](LogLevel level, const std::string& message) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(level, message);
        };
    }
    // Returns a copy made under the lock, so the caller can walk it while new lines arrive.
    [[nodiscard]] std::vector<std::pair<LogLevel, std::string>> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    [[nodiscard]] bool Contains(LogLevel level, const std::string& part) const {
        std::lock_guard lock(mutex_);
        for (const auto& [lineLevel, text] : lines_) {
            if (lineLevel == level && text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    [[nodiscard]] bool AnyContains(const std::string& part) const {
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_) {
            if (line.second.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as written, line ends included. A file that cannot be opened
    // reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line must be one JSON object; a line that is not fails the parse (and the test).
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The line without its time stamp, for comparing whole records.
inline nlohmann::json WithoutTime(nlohmann::json line) {
    // Works on the by-value parameter, so the caller's record keeps its stamp. Erasing an absent
    // key does nothing.
    line.erase("t");
    return line;
}

}  // namespace services::testing

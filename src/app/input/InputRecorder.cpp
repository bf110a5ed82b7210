/*
 * Open hands back a recorder only once its file is open, Write passes each event through
 * FormatLine and appends the result, and the destructor closes the file.
 */
#include "app/input/InputRecorder.h"

#include <cstdio>

namespace app {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->path_ = file.string();
    // Mode "w" empties an existing file. On failure r is destroyed with file_ still null, hence
    // the destructor's test.
    r->file_ = std::fopen(r->path_.c_str(), "w");
    if (r->file_ == nullptr) {
        error = r->path_ + ": cannot open the record file for writing";
        return nullptr;
    }
    return r;
}

InputRecorder::~InputRecorder() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string InputRecorder::FormatLine(double frameTime, const engine::RawPointerEvent& e) {
    const char* type = e.phase == engine::PointerPhase::Down ? "down" : e.phase == engine::PointerPhase::Drag ? "drag" : "up";
    // 17 digits for the time and 9 for floats: both read back to the very same values.
    char buffer[192];
    // Pointer 0 is written without "id", since the script reader takes a missing id as 0.
    if (e.pointerId != 0) {
        std::snprintf(buffer, sizeof buffer, R"({"t": %.17g, "type": "%s", "x": %.9g, "y": %.9g, "id": %d})", frameTime,
                      type, static_cast<double>(e.position.x), static_cast<double>(e.position.y), e.pointerId);
    } else {
        std::snprintf(buffer, sizeof buffer, R"({"t": %.17g, "type": "%s", "x": %.9g, "y": %.9g})", frameTime, type,
                      static_cast<double>(e.position.x), static_cast<double>(e.position.y));
    }
    return buffer;
}

bool InputRecorder::Write(double frameTime, const engine::RawPointerEvent& event) {
    if (file_ == nullptr) return false;
    const std::string line = FormatLine(frameTime, event) + "\n";
    // fputs may only fill a buffer, so without fflush a full disk could go unreported until a
    // later call.
    const bool ok = std::fputs(line.c_str(), file_) >= 0 && std::fflush(file_) == 0;
    return ok;
}

}  // namespace app

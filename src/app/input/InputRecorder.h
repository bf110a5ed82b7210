#pragma once
// Writes what the player does in the window as --input lines, one flushed line per event, stamped
// with the clock of the frame that delivers it, so a run with the same --dt replays it exactly.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/InputRouter.h"

namespace app {

class InputRecorder {
public:
    [[nodiscard]] static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False once a write failed (the disk is full, the file went): the caller reports it.
    bool Write(double frameTime, const engine::RawPointerEvent& event);
    // One line of the format, without the newline (also used by tests).
    [[nodiscard]] static std::string FormatLine(double frameTime, const engine::RawPointerEvent& event);

private:
    InputRecorder() = default;
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace app

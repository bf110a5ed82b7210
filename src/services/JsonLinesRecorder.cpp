#include "services/JsonLinesRecorder.h"

#include <utility>

#include "services/ServiceFiles.h"

namespace services {

JsonLinesRecorder::JsonLinesRecorder(const ServiceLog& log)
    : log_(log),
      worker_(std::make_shared<SteadyClock>(), Worker::AtStop::RunDue,
              [&log](const std::string& message) { log.Error(message); }) {}

JsonLinesRecorder::~JsonLinesRecorder() { worker_.Stop(); }

Status JsonLinesRecorder::Open(const std::filesystem::path& file) {
    if (out_.is_open()) return Status::Error(file_.string() + " is already open");
    if (const Status dir = EnsureDirectory(file.parent_path()); !dir.IsOk()) return dir;
    out_.open(file, std::ios::binary | std::ios::app);
    if (!out_) return Status::Error("cannot open " + file.string() + " for appending");
    file_ = file;
    return Status::Ok();
}

void JsonLinesRecorder::Record(nlohmann::ordered_json line) {
    worker_.Post([this, line = std::move(line)] { Write(line); });
}

void JsonLinesRecorder::Write(const nlohmann::ordered_json& line) {
    // Text from the game may not be valid UTF-8; a record with a replacement character beats a
    // thrown exception on the worker thread.
    if (!out_.is_open()) return;
    // A full disk may recover; each line gets its own try.
    out_.clear();
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_ && !failing_) {
        failing_ = true;
        log_.Error("cannot write to " + file_.string() + "; records are being lost");
    } else if (out_ && failing_) {
        failing_ = false;
        log_.Warning("writing to " + file_.string() + " again");
    }
}

}  // namespace services

#pragma once
// Appends JSON objects, one per line, to a record file from a worker thread, flushing each
// line. Whatever was recorded before destruction is on disk when the destructor returns.
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "services/ServiceLog.h"
#include "services/Status.h"
#include "services/Worker.h"

namespace services {

class JsonLinesRecorder {
public:
    // `log` must outlive the recorder; write failures are reported there, naming the file.
    explicit JsonLinesRecorder(const ServiceLog& log);
    ~JsonLinesRecorder();
    JsonLinesRecorder(const JsonLinesRecorder&) = delete;
    JsonLinesRecorder& operator=(const JsonLinesRecorder&) = delete;

    // Opens (creating the directory) for appending. Call once, before Record.
    [[nodiscard]] Status Open(const std::filesystem::path& file);

    // Queues the line; the worker writes it.
    void Record(nlohmann::ordered_json line);

    // Until every line recorded so far is written.
    void WaitIdle() { worker_.WaitIdle(); }

private:
    void Write(const nlohmann::ordered_json& line);

    const ServiceLog& log_;
    std::filesystem::path file_;
    std::ofstream out_;           // touched by the worker only, once open
    bool failing_ = false;         // worker only: one error line per failure spell, not one per record
    Worker worker_;               // last: stops (and drains) before the stream closes
};

}  // namespace services

#pragma once
// The engine log: one process-wide channel with info, warning and error levels.
// Sinks receive every record at or above the threshold; tests install a capture.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Records below this level are dropped before reaching any sink.
    static void SetThreshold(LogLevel level);
    [[nodiscard]] static LogLevel Threshold();

    // Standard error is the default sink; hosts add a file, tests a capture.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Standard error shows only records at or above this level (the other sinks get them all):
    // a player's terminal stays quiet while the log file keeps the details. Off silences it.
    static void SetStderrThreshold(LogLevel level);

    [[nodiscard]] static std::string_view LevelName(LogLevel level);
    [[nodiscard]] static bool ParseLevel(std::string_view text, LogLevel& out);
};

// Collects every record written while it lives; stderr output is muted meanwhile.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    [[nodiscard]] std::vector<LogRecord> Records() const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
    [[nodiscard]] int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    int sinkId_ = -1;
    LogLevel previousStderrThreshold_ = LogLevel::Info;
    LogLevel previousThreshold_ = LogLevel::Info;
};

}  // namespace engine

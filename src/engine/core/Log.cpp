/*
 * Filters each record by level, prints it to standard error if it also reaches a second threshold,
 * then hands it to the registered sinks. Two locks divide the work: one guards the settings and
 * the sink map, the other keeps sink calls from overlapping. ScopedLogCapture is an ordinary sink
 * that also overrides both thresholds for its lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Sinks are called one record at a time whatever thread logs; recursive so a sink may log.
    std::recursive_mutex dispatch;
    // Ordered by id, and ids only grow, so sinks run in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel threshold = LogLevel::Info;
    LogLevel stderrThreshold = LogLevel::Info;
};

// Built on first use, so logging also works from static initialisers in other source files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        // Off is a threshold, not a record level. It compares above all the others, so without the
        // second test a record written at Off would pass.
        if (level < state.threshold || level == LogLevel::Off) return;
        if (level >= state.stderrThreshold) {
            // The message view need not end in a zero, hence the explicit length. The level name
            // can use a plain %s because LevelName returns views of literals.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level).data(), static_cast<int>(message.size()),
                         message.data());
        }
        sinks.reserve(state.sinks.size());
        for (const auto& [id, sink] : state.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the state lock so that one may log or remove itself.
    const LogRecord record{level, std::string(message)};
    // When a sink logs, the nested record is delivered at once: with sinks A and B, if A logs, B
    // receives the inner record before the outer one.
    std::lock_guard dispatchLock(state.dispatch);
    for (const Sink& sink : sinks) sink(record);
}

void Log::SetThreshold(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().threshold = level;
}

LogLevel Log::Threshold() {
    std::lock_guard lock(State().mutex);
    return State().threshold;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    const int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

// An unknown id is ignored.
void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetStderrThreshold(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrThreshold = level;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "info";
}

// Matches the exact lowercase names; on failure out is left untouched.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

// The inner block must end before AddSink, which takes the same non-recursive mutex. The threshold
// drops to Info so that a stricter setting does not hide records from the capture.
ScopedLogCapture::ScopedLogCapture() {
    {
        std::lock_guard lock(State().mutex);
        previousStderrThreshold_ = State().stderrThreshold;
        previousThreshold_ = State().threshold;
        State().stderrThreshold = LogLevel::Off;
        State().threshold = LogLevel::Info;
    }
    sinkId_ = Log::AddSink([this](const LogRecord& record) {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    });
}

// Nested captures must end in reverse order, since each restores the thresholds it found.
ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sinkId_);
    std::lock_guard lock(State().mutex);
    State().stderrThreshold = previousStderrThreshold_;
    State().threshold = previousThreshold_;
}

std::vector<LogRecord> ScopedLogCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

bool ScopedLogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const LogRecord& record : records_) {
        if (record.level == level && record.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int ScopedLogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const LogRecord& record : records_) count += record.level == level ? 1 : 0;
    return count;
}

void ScopedLogCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine

/*
 * Prefixes messages with the service's tag and hands them to the sink, or to standard error
 * without one. Info lines pass only while verbose; warnings and errors skip that check. The mutex
 * guards the sink and the verbose flag, which other threads may change during logging.
 */
#include "services/ServiceLog.h"

#include <cstdio>
#include <utility>

namespace services {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

ServiceLog::ServiceLog(std::string tag, LogSink sink) : tag_(std::move(tag)), sink_(std::move(sink)) {}

void ServiceLog::SetSink(LogSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void ServiceLog::SetVerbose(bool on) {
    std::lock_guard lock(mutex_);
    verbose_ = on;
}

bool ServiceLog::IsVerbose() const {
    std::lock_guard lock(mutex_);
    return verbose_;
}

void ServiceLog::Info(const std::string& message) const {
    // IsVerbose releases the mutex before Write locks it again; holding it across both would
    // deadlock.
    if (IsVerbose()) Write(LogLevel::Info, message);
}

void ServiceLog::Warning(const std::string& message) const { Write(LogLevel::Warning, message); }

void ServiceLog::Error(const std::string& message) const { Write(LogLevel::Error, message); }

void ServiceLog::Write(LogLevel level, const std::string& message) const {
    // A local copy stays callable even if SetSink replaces the member meanwhile.
    LogSink sink;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
    }
    const std::string line = tag_ + ": " + message;
    // Called outside the lock so that a sink may log again without deadlocking.
    if (sink) {
        sink(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
}

}  // namespace services

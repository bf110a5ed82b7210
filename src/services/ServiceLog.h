#pragma once
// A service's own log: verbose lines behind the SDK's debug switch, warnings and errors always.
// The host routes it into its log with a sink; it may be called from the service's worker thread.
#include <functional>
#include <mutex>
#include <string>

namespace services {

enum class LogLevel { Info, Warning, Error };

// Receives the message already prefixed with the service's tag ("ads: ...").
using LogSink = std::function<void(LogLevel level, const std::string& message)>;

class ServiceLog {
public:
    // An empty sink writes to standard error.
    explicit ServiceLog(std::string tag, LogSink sink = {});

    void SetSink(LogSink sink);
    void SetVerbose(bool on);
    [[nodiscard]] bool IsVerbose() const;

    void Info(const std::string& message) const;
    void Warning(const std::string& message) const;
    void Error(const std::string& message) const;

private:
    void Write(LogLevel level, const std::string& message) const;

    std::string tag_;
    mutable std::mutex mutex_;
    LogSink sink_;
    bool verbose_ = true;  // real SDKs start chatty; the adapters switch it off
};

}  // namespace services

#pragma once
// The outcome of a service call that can fail: ok, or a message that names what was wrong.
#include <string>
#include <utility>

namespace services {

class [[nodiscard]] Status {
public:
    static Status Ok() { return Status{}; }
    static Status Error(std::string message) {
        Status status;
        status.ok_ = false;
        status.message_ = std::move(message);
        return status;
    }

    [[nodiscard]] bool IsOk() const { return ok_; }
    [[nodiscard]] const std::string& Message() const { return message_; }

private:
    bool ok_ = true;
    std::string message_;
};

}  // namespace services

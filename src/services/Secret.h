#pragma once
// A credential held in memory only. It has no stream operator and no conversion to text,
// so it cannot slip into a log line or a record file by accident.
#include <string>
#include <utility>

namespace services {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    [[nodiscard]] bool IsSet() const { return !value_.empty(); }

private:
    std::string value_;
};

}  // namespace services

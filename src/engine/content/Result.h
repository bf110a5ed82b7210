#pragma once
// A value or an error message: what content loading hands back instead of throwing.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) {
        Result r;
        r.value_ = std::move(value);
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    [[nodiscard]] explicit operator bool() const { return ok(); }
    [[nodiscard]] const T& value() const {
        assert(ok());
        return *value_;
    }
    [[nodiscard]] T& value() {
        assert(ok());
        return *value_;
    }
    // Empty when ok().
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine

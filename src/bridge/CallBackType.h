#pragma once
// The kind of advertisement outcome the bridge's callback event carries.
#include <cstdint>
#include <string_view>

namespace quorvin {

enum class CallBackType : std::int32_t {
    VedioSkip = 0,
    VedioNoLoaded = 1,
    VedioClosed = 2,
    InserCallBack = 7,
    Inser_levelComplete = 8,
    InserFailure = 9,
    ShowADS = 10,
    ClothADS = 11,
    None = 12,
};

// The enumerator's name, for logs and test messages.
[[nodiscard]] std::string_view ToString(CallBackType type);

}  // namespace quorvin

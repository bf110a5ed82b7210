#pragma once
// Easing functions by name (tweeny's set), mapping a linear progress in [0, 1] to the eased fraction.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    Stepped,
    QuadraticIn, QuadraticOut, QuadraticInOut,
    CubicIn, CubicOut, CubicInOut,
    QuarticIn, QuarticOut, QuarticInOut,
    QuinticIn, QuinticOut, QuinticInOut,
    SinusoidalIn, SinusoidalOut, SinusoidalInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    CircularIn, CircularOut, CircularInOut,
    BounceIn, BounceOut, BounceInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
};

// The tween facility's default.
inline constexpr Ease kDefaultEase = Ease::QuadraticOut;

[[nodiscard]] float Evaluate(Ease ease, float progress);
[[nodiscard]] std::string_view EaseName(Ease ease);
[[nodiscard]] std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine

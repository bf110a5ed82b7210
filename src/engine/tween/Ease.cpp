/*
 * Turns a linear progress into an eased fraction and converts easing kinds to and from their text
 * names. Evaluate clamps its input, settles both end points itself and sends what lies between to
 * the matching tweeny formula through Run. EaseName and ParseEase search one table in opposite
 * directions, so a name produced by one is read back by the other.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <utility>

#include <tweeny/easing.h>

namespace engine {
namespace {

// A template because each tweeny easing is a type of its own. The float range 0 to 1 makes the
// result the eased fraction; integer end points would turn it into a whole number.
template <typename E>
float Run(const E& easing, float t) {
    return easing.run(t, 0.0f, 1.0f);
}

struct EaseEntry {
    Ease ease;
    std::string_view name;
};

// A new easing needs an entry here, a larger array size and a case in Evaluate. Without the entry,
// EaseName reports it as linear and ParseEase rejects its name.
constexpr std::array<EaseEntry, 32> kNames{{
    {Ease::Linear, "linear"},
    {Ease::Stepped, "stepped"},
    {Ease::QuadraticIn, "quadraticIn"}, {Ease::QuadraticOut, "quadraticOut"}, {Ease::QuadraticInOut, "quadraticInOut"},
    {Ease::CubicIn, "cubicIn"}, {Ease::CubicOut, "cubicOut"}, {Ease::CubicInOut, "cubicInOut"},
    {Ease::QuarticIn, "quarticIn"}, {Ease::QuarticOut, "quarticOut"}, {Ease::QuarticInOut, "quarticInOut"},
    {Ease::QuinticIn, "quinticIn"}, {Ease::QuinticOut, "quinticOut"}, {Ease::QuinticInOut, "quinticInOut"},
    {Ease::SinusoidalIn, "sinusoidalIn"}, {Ease::SinusoidalOut, "sinusoidalOut"}, {Ease::SinusoidalInOut, "sinusoidalInOut"},
    {Ease::ExponentialIn, "exponentialIn"}, {Ease::ExponentialOut, "exponentialOut"}, {Ease::ExponentialInOut, "exponentialInOut"},
    {Ease::CircularIn, "circularIn"}, {Ease::CircularOut, "circularOut"}, {Ease::CircularInOut, "circularInOut"},
    {Ease::BounceIn, "bounceIn"}, {Ease::BounceOut, "bounceOut"}, {Ease::BounceInOut, "bounceInOut"},
    {Ease::ElasticIn, "elasticIn"}, {Ease::ElasticOut, "elasticOut"}, {Ease::ElasticInOut, "elasticInOut"},
    {Ease::BackIn, "backIn"}, {Ease::BackOut, "backOut"}, {Ease::BackInOut, "backInOut"},
}};

}  // namespace

// The result can leave [0, 1] between the end points: BackIn at 0.5 gives about -0.088, so callers
// must accept such weights. QuadraticIn at 0.5 gives 0.25, QuadraticOut 0.75.
float Evaluate(Ease ease, float progress) {
    using namespace tweeny;
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Every curve ends exactly at its end points, whatever rounding the formula does.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return Run(easing::linear, t);
        // Holds the start value for the whole duration; the jump to 1 comes from the end point
        // check above.
        case Ease::Stepped: return 0.0f;
        case Ease::QuadraticIn: return Run(easing::quadraticIn, t);
        case Ease::QuadraticOut: return Run(easing::quadraticOut, t);
        case Ease::QuadraticInOut: return Run(easing::quadraticInOut, t);
        case Ease::CubicIn: return Run(easing::cubicIn, t);
        case Ease::CubicOut: return Run(easing::cubicOut, t);
        case Ease::CubicInOut: return Run(easing::cubicInOut, t);
        case Ease::QuarticIn: return Run(easing::quarticIn, t);
        case Ease::QuarticOut: return Run(easing::quarticOut, t);
        case Ease::QuarticInOut: return Run(easing::quarticInOut, t);
        case Ease::QuinticIn: return Run(easing::quinticIn, t);
        case Ease::QuinticOut: return Run(easing::quinticOut, t);
        case Ease::QuinticInOut: return Run(easing::quinticInOut, t);
        case Ease::SinusoidalIn: return Run(easing::sinusoidalIn, t);
        case Ease::SinusoidalOut: return Run(easing::sinusoidalOut, t);
        case Ease::SinusoidalInOut: return Run(easing::sinusoidalInOut, t);
        // The formula 2^(10(t-1)) gives about 0.001 at t = 0, so the early return for 0 is what
        // makes this curve begin exactly at 0.
        case Ease::ExponentialIn: return Run(easing::exponentialIn, t);
        case Ease::ExponentialOut: return Run(easing::exponentialOut, t);
        case Ease::ExponentialInOut: return Run(easing::exponentialInOut, t);
        case Ease::CircularIn: return Run(easing::circularIn, t);
        case Ease::CircularOut: return Run(easing::circularOut, t);
        case Ease::CircularInOut: return Run(easing::circularInOut, t);
        case Ease::BounceIn: return Run(easing::bounceIn, t);
        case Ease::BounceOut: return Run(easing::bounceOut, t);
        case Ease::BounceInOut: return Run(easing::bounceInOut, t);
        case Ease::ElasticIn: return Run(easing::elasticIn, t);
        case Ease::ElasticOut: return Run(easing::elasticOut, t);
        case Ease::ElasticInOut: return Run(easing::elasticInOut, t);
        case Ease::BackIn: return Run(easing::backIn, t);
        case Ease::BackOut: return Run(easing::backOut, t);
        case Ease::BackInOut: return Run(easing::backInOut, t);
    }
    // Reached only by a value outside the enumerators, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const EaseEntry& entry : kNames) {
        if (entry.ease == ease) return entry.name;
    }
    return "linear";
}

// Matching is exact and case-sensitive: "cubicIn" is found, "CubicIn" gives nullopt, which leaves
// the fallback to the caller.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const EaseEntry& entry : kNames) {
        if (entry.name == name) return entry.ease;
    }
    return std::nullopt;
}

}  // namespace engine

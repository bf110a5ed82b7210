#pragma once
// What colour and float tweens drive: sprites, UI images and texts implement the colour side,
// cameras the orthographic size.
#include "engine/core/Math.h"

namespace engine {

class TweenableColor {
public:
    [[nodiscard]] virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;

protected:
    ~TweenableColor() = default;
};

class TweenableFloat {
public:
    [[nodiscard]] virtual float GetTweenFloat() const = 0;
    virtual void SetTweenFloat(float value) = 0;

protected:
    ~TweenableFloat() = default;
};

}  // namespace engine

#pragma once
// Base of everything the renderer draws in the world (sprites, skeletons, lines).
// The renderer gathers active drawables, sorts them by sorting order, then depth, then tree order,
// and asks each one to submit its geometry.
#include "engine/core/Component.h"

namespace engine {

class RenderContext;

class Drawable : public Component {
public:
    std::int32_t sortingOrder = 0;

    // Submits this drawable's triangles or lines; called only for drawables that are active and enabled.
    virtual void Draw(RenderContext& context) const = 0;
};

}  // namespace engine

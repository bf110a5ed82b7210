#pragma once
// Overlays live on a canvas root of their own, found again by its name.
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace app {

// The component T on the live root named `rootName`, or null.
template <typename T>
[[nodiscard]] T* OverlayOf(engine::World& world, const char* rootName) {
    for (const auto& root : world.roots()) {
        if (root->name() != rootName || root->IsPendingDestroy()) continue;
        if (auto* overlay = root->GetComponent<T>()) return overlay;
    }
    return nullptr;
}

}  // namespace app

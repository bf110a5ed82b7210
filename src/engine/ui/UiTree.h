#pragma once
// Walks the UI the way it is drawn: canvases by sorting order then tree order, and inside a canvas
// its active graphics in tree order. Drawing and hit-testing share it, so what is on top is what is hit.
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

class World;

[[nodiscard]] std::vector<Canvas*> CanvasesInDrawOrder(World& world);

// The canvas's active, enabled graphics in draw order; a nested canvas's subtree belongs to that canvas.
void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out);

}  // namespace engine

/*
 * Flattens the node tree into ordered lists: first the enabled canvases, then, canvas by canvas,
 * the graphics each one owns.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.ActiveComponentsOf<Canvas>()) {
        if (!canvas->IsDestroyed() && canvas->enabled()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal orders keep the world's order: orders 1, 0, 1 come out as 0,
    // first 1, second 1.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

namespace {

void Collect(const Node& node, const Canvas& canvas, std::vector<Graphic*>& out) {
    if (!node.activeSelf()) return;
    // The starting node is exempt because it carries a canvas itself; without that, nothing would
    // be collected.
    if (&node != &canvas.node() && node.GetComponent<Canvas>() != nullptr) return;
    for (const auto& c : node.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
    }
    for (const auto& child : node.children()) Collect(*child, canvas, out);
}

}  // namespace

void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    out.clear();
    if (!canvas.node().activeInHierarchy()) return;
    Collect(canvas.node(), canvas, out);
}

}  // namespace engine

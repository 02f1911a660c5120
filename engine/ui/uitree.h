#pragma once
// Private to engine/ui: the canvases of the loaded scenes and their graphics
// in drawing order, shared by the event system and the UI renderer.
#include <vector>

namespace eng {
class Canvas;
class Graphic;
}

namespace eng::ui_detail {

struct CanvasEntry {
  Canvas* canvas;
  std::vector<Graphic*> graphics;  // drawing order: first drawn first
};

// Root canvases that are active and enabled, bottom first (sortingOrder,
// then creation order). Each lists its active, enabled graphics in
// hierarchy order.
std::vector<CanvasEntry> CollectCanvases();

}  // namespace eng::ui_detail

namespace eng {
class Painter;
}
namespace eng::ui_detail {
// Draws every canvas (the frame renderer's UI overlay).
void DrawCanvases(Painter& p);
// Hooks DrawCanvases into the frame renderer and the event system into the
// frame loop; canvases call it when they wake.
void EnsureUIInstalled();
}  // namespace eng::ui_detail

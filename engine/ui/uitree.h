#pragma once
// Private to engine/ui: the canvases of the loaded scenes and their graphics
// in drawing order, shared by the event system and the UI renderer.
#include <vector>

#include "engine/math/rect.h"

namespace eng {
class Canvas;
class Graphic;
class Painter;
}  // namespace eng

namespace eng::ui_detail {

struct GraphicEntry {
  Graphic* graphic;
  Rect rect;            // canvas units
  float alpha;          // combined canvas-group alpha
  bool blocksRaycasts;  // combined canvas-group flag
};

struct CanvasEntry {
  Canvas* canvas;
  std::vector<GraphicEntry> graphics;  // drawing order: first drawn first
};

// Root canvases that are active and enabled, bottom first (sortingOrder,
// then creation order). Each lists its active, enabled graphics in
// hierarchy order, laid out in one walk down the hierarchy. Fills `out`,
// whose lists keep their room from the last call: the walk runs for every
// pointer that moves and every frame drawn, and then allocates nothing.
void CollectCanvases(std::vector<CanvasEntry>& out);

// Canvases keep a list of themselves so nobody searches the scene for them.
void RegisterCanvas(Canvas* c);
void UnregisterCanvas(Canvas* c);

// Draws every canvas (the frame renderer's UI overlay).
void DrawCanvases(Painter& p);
// Hooks DrawCanvases into the frame renderer and the event system into the
// frame loop; canvases call it when they wake.
void EnsureUIInstalled();

}  // namespace eng::ui_detail

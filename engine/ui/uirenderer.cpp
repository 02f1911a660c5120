#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/uitree.h"

namespace eng::ui_detail {

void DrawCanvases(Painter& p) {
  static std::vector<CanvasEntry> canvases;  // main thread only
  CollectCanvases(canvases);
  if (canvases.empty()) return;
  Affine2 saved = p.transform();
  float H = static_cast<float>(Screen::height());
  for (auto& e : canvases) {
    // canvas units -> screen pixels (y up) -> painter pixels (y down)
    Vector2 o = e.canvas->CanvasToScreenPoint({0, 0});
    float s = e.canvas->scaleFactor();
    p.SetTransform(Affine2{s, 0, 0, -s, o.x, H - o.y});
    for (const GraphicEntry& g : e.graphics) {
      if (g.alpha <= 0) continue;
      g.graphic->DrawUI(p, g.rect, std::min(g.alpha, 1.0f));
    }
  }
  p.SetTransform(saved);
}

void EnsureUIInstalled() {
  // Cheap, and survives whatever the renderer's reset does to its drawers.
  RenderSystem::SetOverlayDrawer(&DrawCanvases);
  Input::EnsureSubsystem();
}

}  // namespace eng::ui_detail

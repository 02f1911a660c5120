#include "engine/ui/canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/screen.h"
#include "engine/ui/uitree.h"

namespace eng {

float Canvas::scaleFactor() const {
  Rect view = Screen::gameViewRect();
  if (referenceResolution->x <= 0 || referenceResolution->y <= 0) return 1;
  return std::min(view.width / referenceResolution->x, view.height / referenceResolution->y);
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 p) const {
  Rect view = Screen::gameViewRect();
  float s = scaleFactor();
  // Centre the reference space in the game view (they agree when the view
  // has the reference aspect, which the letterbox keeps).
  Vector2 origin{view.x + (view.width - referenceResolution->x * s) / 2,
                 view.y + (view.height - referenceResolution->y * s) / 2};
  return {origin.x + p.x * s, origin.y + p.y * s};
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 p) const {
  Rect view = Screen::gameViewRect();
  float s = scaleFactor();
  if (s <= 0) return {};
  Vector2 origin{view.x + (view.width - referenceResolution->x * s) / 2,
                 view.y + (view.height - referenceResolution->y * s) / 2};
  return {(p.x - origin.x) / s, (p.y - origin.y) / s};
}

Rect Canvas::RectOf(const RectTransform* rt) {
  if (!rt) return {};
  // Walk up to the outermost canvas, then lay out downwards. A canvas nested
  // in another is laid out like any other rectangle of its parent.
  std::vector<const RectTransform*> chain;
  const Canvas* canvas = nullptr;
  size_t canvasDepth = 0;
  for (const Transform* t = rt; t; t = t->parent()) {
    auto* r = dynamic_cast<const RectTransform*>(t);
    if (!r) break;
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
      canvas = c;
      canvasDepth = chain.size();
    }
    chain.push_back(r);
  }
  if (canvas) chain.resize(canvasDepth);
  Vector2 ref = canvas ? canvas->referenceResolution.get() : Vector2{1920, 1080};
  // Each level maps its own unscaled rectangle (origin at its min corner)
  // into canvas units by origin + scale * point; a local scale works about
  // the pivot and carries down to the children, as a scaled panel should.
  Vector2 origin{0, 0}, scale{1, 1}, size = ref;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform* r = *it;
    Rect local = r->RectIn(size);
    Vector3 s = r->localScale();
    Vector2 pivotOffset{local.width * r->pivot->x, local.height * r->pivot->y};
    Vector2 pivotPos{local.x + pivotOffset.x, local.y + pivotOffset.y};
    origin = {origin.x + scale.x * (pivotPos.x - s.x * pivotOffset.x),
              origin.y + scale.y * (pivotPos.y - s.y * pivotOffset.y)};
    scale = {scale.x * s.x, scale.y * s.y};
    size = local.size();
  }
  return {origin.x, origin.y, size.x * scale.x, size.y * scale.y};
}

void Canvas::Awake() {
  ui_detail::RegisterCanvas(this);
  ui_detail::EnsureUIInstalled();
}

void Canvas::OnDestroy() { ui_detail::UnregisterCanvas(this); }

ENG_REGISTER(Engine, "eng", Canvas, eng::Behaviour) { t.Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace eng

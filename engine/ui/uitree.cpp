#include "engine/ui/uitree.h"

#include <algorithm>

#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng::ui_detail {

namespace {
void Collect(const GameObject* go, std::vector<Graphic*>& out) {
  if (!go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->enabled()) out.push_back(g);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

bool HasCanvasAbove(const Canvas* c) {
  for (Transform* t = c->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return true;
  return false;
}
}  // namespace

std::vector<CanvasEntry> CollectCanvases() {
  std::vector<CanvasEntry> out;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    if (!c->enabled() || HasCanvasAbove(c)) continue;
    CanvasEntry e{c, {}};
    Collect(c->gameObject(), e.graphics);
    out.push_back(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const CanvasEntry& a, const CanvasEntry& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
  return out;
}

}  // namespace eng::ui_detail

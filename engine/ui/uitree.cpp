/*
 * Keeps the list of canvases and turns it into sorted, laid-out drawing lists. CollectCanvases
 * drops dead entries, picks the root canvases and sorts them, then walks each hierarchy from a
 * frame the size of the canvas's reference resolution. The walk carries position, scale and group
 * settings downwards and emits a graphic before those of its children. The registry and the
 * scratch list are unguarded statics, so calls must not overlap between threads.
 */
#include "engine/ui/uitree.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/graphic.h"

namespace eng::ui_detail {

namespace {

struct Registered {
  Ref<Canvas> canvas;
  uint64_t serial;
};

std::vector<Registered>& Canvases() {
  static std::vector<Registered> list;
  return list;
}

// Maps a rectangle's own unscaled space (origin at its min corner) into
// canvas units: canvas = origin + scale * point. See Canvas::RectOf.
struct Frame {
  Vector2 origin{0, 0}, scale{1, 1}, size;
};

// Scaling happens about the pivot, which keeps its place in the parent. With an unscaled parent at
// 0, local x 100, width 200, pivot 0.5 and scale 0.5, the pivot sits at 200 and the origin becomes
// 200 - 0.5 * 100 = 150; the drawn width is 100, so the rectangle spans 150 to 250.
Frame Child(const Frame& parent, const RectTransform* r) {
  Rect local = r->RectIn(parent.size);
  Vector3 s = r->localScale();
  Vector2 pivotOffset{local.width * r->pivot->x, local.height * r->pivot->y};
  Vector2 pivotPos{local.x + pivotOffset.x, local.y + pivotOffset.y};
  Frame f;
  f.origin = {parent.origin.x + parent.scale.x * (pivotPos.x - s.x * pivotOffset.x),
              parent.origin.y + parent.scale.y * (pivotPos.y - s.y * pivotOffset.y)};
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  f.size = local.size();
  return f;
}

void Walk(const GameObject* go, Frame frame, CanvasGroup::Combined groups, bool root,
          std::vector<GraphicEntry>& out) {
  if (!go->activeInHierarchy()) return;
  // Kinds instead of casts: this runs over every object under every canvas.
  const Transform* t = go->transform();
  // The root's frame was already set by CollectCanvases. An object without a RectTransform passes
  // its parent's frame on unchanged.
  if (!root && t->kind() == Component::Kind::RectTransform) frame = Child(frame, static_cast<const RectTransform*>(t));
  for (auto& c : go->components()) {
    if (c->kind() != Component::Kind::CanvasGroup) continue;
    auto* g = static_cast<CanvasGroup*>(c.get());
    if (!g->IsAlive() || !g->enabled()) continue;
    // Discards everything gathered so far, including groups earlier on this same object.
    if (g->ignoreParentGroups) groups = {};
    groups.alpha *= g->alpha;
    groups.interactable = groups.interactable && g->interactable;
    groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
  }
  Rect rect{frame.origin.x, frame.origin.y, frame.size.x * frame.scale.x, frame.size.y * frame.scale.y};
  // A second pass, so a group affects the object's graphics even when it comes after them in the
  // component list.
  for (auto& c : go->components()) {
    if (c->kind() != Component::Kind::Graphic) continue;
    auto* g = static_cast<Graphic*>(c.get());
    if (g->IsAlive() && g->enabled()) out.push_back({g, rect, groups.alpha, groups.blocksRaycasts});
  }
  // Frame and groups are passed by value, so one child's changes never reach its siblings.
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), frame, groups, false, out);
}

bool HasCanvasAbove(const Canvas* c) {
  // Any canvas above counts, even a disabled one.
  for (Transform* t = c->transform()->parent(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (comp->kind() == Component::Kind::Canvas) return true;
  return false;
}

}  // namespace

void RegisterCanvas(Canvas* c) {
  static uint64_t serial = 0;
  auto& list = Canvases();
  // Registering again keeps the first serial, and with it the place among canvases of equal
  // sortingOrder.
  for (auto& r : list)
    if (r.canvas.get() == c) return;
  list.push_back({Ref<Canvas>(c), ++serial});
}

void UnregisterCanvas(Canvas* c) {
  std::erase_if(Canvases(), [c](const Registered& r) { return !r.canvas || r.canvas.get() == c; });
}

void CollectCanvases(std::vector<CanvasEntry>& out) {
  auto& list = Canvases();
  // Must come before pointers into the list are taken below, because erasing moves the entries.
  std::erase_if(list, [](const Registered& r) { return !r.canvas; });
  static std::vector<const Registered*> live;
  live.clear();
  for (auto& r : list) {
    Canvas* c = r.canvas.get();
    if (c->enabled() && c->gameObject()->activeInHierarchy() && !HasCanvasAbove(c)) live.push_back(&r);
  }
  // Serials are unique, so the order is total and a plain sort (which needs
  // no buffer, unlike a stable one) gives it.
  std::sort(live.begin(), live.end(), [](const Registered* a, const Registered* b) {
    int sa = a->canvas->sortingOrder, sb = b->canvas->sortingOrder;
    return sa != sb ? sa < sb : a->serial < b->serial;
  });
  out.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    CanvasEntry& e = out[i];
    e.canvas = live[i]->canvas.get();
    e.graphics.clear();
    Frame f;
    f.size = e.canvas->referenceResolution;
    Walk(e.canvas->gameObject(), f, {}, true, e.graphics);
  }
}

}  // namespace eng::ui_detail

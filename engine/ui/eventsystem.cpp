/*
 * Finds the graphic under a screen point and turns the frame's pointer edges into handler calls.
 * Process raycasts each edge, climbs from the hit object to the nearest object with a fitting
 * handler, and delivers to the handlers on that object. The press, click target and hover are kept
 * between frames as Refs, since a press and its release may lie many frames apart. Hover is worked
 * out last, after the edges' handlers have changed what they will.
 */
#include "engine/ui/eventsystem.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/core/treeversion.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/uitree.h"

namespace eng {

EventSystem* EventSystem::current() {
  static EventSystem es;
  Input::EnsureSubsystem();
  return &es;
}

namespace {

// The first component of type H on `go` or a parent that is active and enabled.
template <typename H>
H* HandlerFor(GameObject* go, GameObject** owner = nullptr) {
  // A disabled or inactive handler does not end the search; it goes on to the next component and
  // then to the parent.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* h = dynamic_cast<H*>(c.get());
      if (h && c->IsAlive() && c->isActiveAndEnabled()) {
        if (owner) *owner = t->gameObject();
        return h;
      }
    }
  }
  return nullptr;
}

template <typename H>
GameObject* HandlerObject(GameObject* go) {
  GameObject* owner = nullptr;
  HandlerFor<H>(go, &owner);
  return owner;
}

// Delivers to every live, enabled handler of type H on `go` (one object).
template <typename H, typename F>
void SendTo(GameObject* go, F&& call) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  // Targets are gathered before any call, because a handler may add or remove components on this
  // object. Each one is checked again just before its turn, so a handler disabled by an earlier
  // one is skipped.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

}  // namespace

namespace {

// Calls `found` with each graphic that takes the pointer at `screenPos`,
// topmost first, until it answers true.
template <typename Found>
void EachHit(Vector2 screenPos, Found&& found) {
  // Being static, the list is shared by every call with the same callback type, so `found` must
  // not start another raycast that would refill it during the walk.
  static std::vector<ui_detail::CanvasEntry> canvases;  // main thread only
  ui_detail::CollectCanvases(canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Each canvas has its own scale, so the point is converted anew for each one.
    Vector2 p = it->canvas->ScreenToCanvasPoint(screenPos);
    if (!it->canvas->rect().Contains(p)) continue;
    for (auto g = it->graphics.rbegin(); g != it->graphics.rend(); ++g)
      if (g->graphic->raycastTarget && g->blocksRaycasts && g->graphic->Raycast(p, g->rect) && found(g->graphic)) return;
  }
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPos) const {
  std::vector<Graphic*> hits;
  EachHit(screenPos, [&](Graphic* g) {
    hits.push_back(g);
    return false;
  });
  return hits;
}

GameObject* EventSystem::RaycastScreenPoint(Vector2 screenPos) const {
  const uint64_t version = TreeVersion::current();
  // Points are compared exactly: a tiny move merely costs a new raycast. A null hit is a real
  // answer and is cached too, which is why validity has its own flag.
  for (const CachedHit& c : hitCache_)
    if (c.valid && c.version == version && c.point.x == screenPos.x && c.point.y == screenPos.y) return c.hit;
  // Only the topmost counts: no list of everything under the point.
  GameObject* hit = nullptr;
  EachHit(screenPos, [&](Graphic* g) {
    hit = g->gameObject();
    return true;
  });
  // Slots are reused in turn, so with four of them the fifth new answer replaces the first.
  hitCache_[nextCacheSlot_++ % hitCache_.size()] = {true, version, screenPos, hit};
  return hit;
}

bool EventSystem::IsPointerOverGameObject() const { return RaycastScreenPoint(Input::pointerPosition()) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  if (pointerId < 0) return IsPointerOverGameObject();
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId == pointerId) return RaycastScreenPoint(t.position) != nullptr;
  }
  return false;
}

GameObject* EventSystem::currentPressed() const { return press_.get(); }
GameObject* EventSystem::currentHovered() const { return hover_.get(); }

void EventSystem::Reset() {
  press_.Reset();
  clickTarget_.Reset();
  hover_.Reset();
  pressPointerId_ = -1;
  lastReleaseOnUI_ = false;
  hitCache_ = {};
}

void EventSystem::Process() {
  if (!sendPointerEvents) return;
  // Reads the press state at the moment it is called: on a down after press_ is set, on an up
  // before it is cleared, so pointerPress names the pressed object in both.
  auto data = [&](Vector2 pos, int id, GameObject* hit) {
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = pressPosition_;
    e.pointerPress = press_.get();
    e.pointerCurrentRaycast = hit;
    return e;
  };

  // Edges are handled one by one in order, so a down and an up within the same frame still make a
  // click.
  for (const Input::PointerEdge& edge : Input::pointerEdgesThisFrame()) {
    GameObject* hit = RaycastScreenPoint(edge.position);
    lastReleaseOnUI_ = !edge.down && hit;
    if (edge.down) {
      pressPosition_ = edge.position;
      pressPointerId_ = edge.pointerId;
      GameObject* downObj = HandlerObject<IPointerDownHandler>(hit);
      // The two handlers may sit on different objects: with a down handler on a child and a click
      // handler on its parent, the child takes the press and the parent the click.
      GameObject* clickObj = HandlerObject<IPointerClickHandler>(hit);
      // The press belongs to the down handler, else to the click handler.
      press_ = downObj ? downObj : clickObj;
      clickTarget_ = clickObj;
      if (downObj) {
        auto e = data(edge.position, edge.pointerId, hit);
        SendTo<IPointerDownHandler>(downObj, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      }
    } else {
      GameObject* pressed = press_.get();
      auto e = data(edge.position, edge.pointerId, hit);
      Ref<GameObject> hitAlive(hit);  // an up handler may destroy it on the spot
      if (pressed) SendTo<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      // Looked up after the up handlers have run, so a click handler they disabled or destroyed is
      // no longer found.
      GameObject* clickObj = HandlerObject<IPointerClickHandler>(hitAlive.get());
      GameObject* target = clickTarget_.get();
      // Handler objects are compared, not graphics: pressing a button's label and releasing on its
      // icon still clicks it.
      if (target && clickObj == target)
        SendTo<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      // Cleared only after delivery, so currentPressed() still answers inside the up and click
      // handlers.
      press_.Reset();
      clickTarget_.Reset();
    }
  }

  // Hover follows the pointer (a mouse always hovers; a finger only while down).
  bool hovering = Input::pointerId() < 0 || Input::pointerHeld();
  GameObject* hit = hovering ? RaycastScreenPoint(Input::pointerPosition()) : nullptr;
  GameObject* enter = HandlerObject<IPointerEnterHandler>(hit);
  GameObject* old = hover_.get();
  // Moving between two children of one widget finds the same enter handler and sends nothing.
  if (enter != old) {
    auto e = data(Input::pointerPosition(), Input::pointerId(), hit);
    if (old) SendTo<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Set between the two calls: currentHovered() gives the old object during exit and the new one
    // during enter.
    hover_ = enter;
    if (enter) SendTo<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

}  // namespace eng

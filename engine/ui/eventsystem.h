#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointerevents.h"

namespace eng {

class GameObject;
class Graphic;

// Routes the pointer to the UI. Each frame, right after the input snapshot
// and before Update, it delivers pointer down/up/click/enter/exit to the
// handlers under the pointer (see pointerevents.h). A press that starts on
// a widget and is released elsewhere clicks nothing.
//
// What counts as "under the pointer": a Graphic with raycastTarget on, its
// object active, the graphic enabled, on a canvas, not under a canvas group
// that stops blocking raycasts, and containing the point; the topmost one
// (higher canvas sortingOrder, then later in the hierarchy) wins.
//
// The event system is part of the engine and always there; current() never
// returns null.
class EventSystem {
 public:
  static EventSystem* current();

  // Is the default pointer (mouse, or the merged pointer) over a UI object?
  bool IsPointerOverGameObject() const;
  // Is the touch with this finger id over a UI object? (-1: the mouse.)
  bool IsPointerOverGameObject(int pointerId) const;

  // The topmost raycast-target graphic's object at a screen point, or null.
  // Worked out once per point and kept until the object tree changes (see
  // TreeVersion): the weapon, the laser sight and the arm all ask each frame.
  GameObject* RaycastScreenPoint(Vector2 screenPos) const;
  // Every hit at a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screenPos) const;

  // Whether the last release landed on a UI object, as the UI lay before the
  // release's handlers ran (a click may close the very panel it was on).
  // Cleared by the next press. The world asks it so that the tap which
  // closed a panel is not also taken as a tap on what the panel covered.
  bool lastReleaseWasOnUI() const { return lastReleaseOnUI_; }

  // The object that took the current press (null when none is held).
  GameObject* currentPressed() const;
  GameObject* currentHovered() const;

  // Turns pointer delivery off (the raycast queries keep working).
  bool sendPointerEvents = true;

  // Runs once per frame after the input snapshot (the input subsystem calls it).
  void Process();
  void Reset();

 private:
  Ref<GameObject> press_;       // object that received the down
  Ref<GameObject> clickTarget_; // click handler chosen at the down
  Ref<GameObject> hover_;
  Vector2 pressPosition_;
  int pressPointerId_ = -1;
  bool lastReleaseOnUI_ = false;

  // The last few answers of RaycastScreenPoint. A raw pointer is safe: any
  // destruction moves the tree version on, which retires the answer.
  struct CachedHit {
    bool valid = false;
    uint64_t version = 0;
    Vector2 point;
    GameObject* hit = nullptr;
  };
  mutable std::array<CachedHit, 4> hitCache_{};
  mutable size_t nextCacheSlot_ = 0;
};

}  // namespace eng

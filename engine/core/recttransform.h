#pragma once
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace eng {

// A transform for UI: a rectangle placed by anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own) and an offset from the anchors.
class RectTransform : public Transform {
  ENG_COMPONENT(RectTransform)

 public:
  RectTransform() : Transform(Kind::RectTransform) {}

  TreeField<Vector2> anchorMin{{0.5f, 0.5f}};
  TreeField<Vector2> anchorMax{{0.5f, 0.5f}};
  TreeField<Vector2> pivot{{0.5f, 0.5f}};
  TreeField<Vector2> sizeDelta{{100, 100}};

  // The offset of the pivot from the anchors' reference point. It is the x
  // and y of the local position, so moving the local position (tweens,
  // shakes) moves the rectangle the same way.
  Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
  void SetAnchoredPosition(Vector2 p) { SetLocalPosition({p.x, p.y, localPosition().z}); }
  // Shortcut: anchors together at `anchor`, pivot there too, given size and offset.
  void Place(Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    SetAnchoredPosition(offset);
  }
  // Fill the parent, inset by `inset` on every side.
  void Stretch(float inset = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({});
  }
  // This rectangle in its parent's rectangle space, given the parent's size.
  Rect RectIn(Vector2 parentSize) const {
    const Vector2 &anchorMin = this->anchorMin, &anchorMax = this->anchorMax, &pivot = this->pivot,
                  &sizeDelta = this->sizeDelta;
    Vector2 amin{anchorMin.x * parentSize.x, anchorMin.y * parentSize.y};
    Vector2 amax{anchorMax.x * parentSize.x, anchorMax.y * parentSize.y};
    Vector2 size{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    Vector2 anchorRef{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vector2 pivotPos = anchorRef + anchoredPosition();
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
  }
};

}  // namespace eng

#pragma once
#include "engine/core/component.h"
#include "engine/core/treeversion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace eng {

class GameObject;
class RectTransform;

// The root of a UI: a screen-space overlay laid out in a fixed reference
// space (1920x1080) and scaled to the game's screen, drawn over the world.
// Canvases draw by sortingOrder (higher on top), then creation order. A
// canvas's object should have a RectTransform (GameObject::CreateUI); its
// rectangle is the whole reference space whatever its own anchors say.
class Canvas : public Behaviour {
  ENG_COMPONENT(Canvas)

 public:
  enum class RenderMode { ScreenSpaceOverlay };

  Canvas() : Behaviour(Kind::Canvas) {}

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  TreeField<int> sortingOrder = 0;
  TreeField<Vector2> referenceResolution{{1920, 1080}};

  // Canvas units per screen pixel inverse: screen = canvas * scaleFactor().
  float scaleFactor() const;
  // The reference rectangle (0, 0, 1920, 1080).
  Rect rect() const { return {0, 0, referenceResolution->x, referenceResolution->y}; }

  // The rectangle of `rt` in canvas units (origin bottom-left), from the
  // anchors, pivot, size and position of it and its parents, including
  // their local scale. `rt` must lie under a canvas (else its own RectIn of
  // the reference size).
  static Rect RectOf(const RectTransform* rt);
  // Canvas point -> screen pixels and back, for this canvas's scale.
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
  Vector2 ScreenToCanvasPoint(Vector2 screenPoint) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace eng

#pragma once
#include "engine/math/vector2.h"

namespace eng {

class GameObject;

// What a pointer handler is told. Positions are screen pixels (origin at the
// bottom-left of the game's 16:9 screen).
struct PointerEventData {
  int pointerId = -1;            // -1 the mouse, otherwise the touch's finger id
  Vector2 position;
  Vector2 pressPosition;
  int clickCount = 1;
  GameObject* pointerPress = nullptr;   // object that took the press
  GameObject* pointerCurrentRaycast = nullptr;
};

// Components implement these to hear about the pointer; the event system
// finds them on the object under the pointer or its nearest parent that has
// one. A click is a press and release over the same handler.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

}  // namespace eng

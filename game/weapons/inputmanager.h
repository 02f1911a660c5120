#pragma once
#include "engine/core/component.h"
#include "engine/input/inputaction.h"
#include "engine/math/vector2.h"

namespace eng {
class PlayerInput;
}

// Publishes the pointer once per frame as static state, so every weapon and
// the level controller read the same snapshot. With no InputManager running
// the statics keep their last values and nothing fires.
class InputManager : public eng::Behaviour {
  ENG_COMPONENT(InputManager)

 public:
  static inline eng::Ref<eng::PlayerInput> playerInput;
  static inline eng::Vector2 MousePosition;
  static inline bool wasLeftMouseButtonPressed = false;
  static inline bool wasLeftMouseButtonReleased = false;
  static inline bool IsLeftMousePressed = false;

  eng::InputAction mousePositionAction;
  eng::InputAction mouseAction;

  void Awake() override;
  void Update() override;

  // Clears the snapshot (tests start from a released pointer).
  static void ResetSnapshot();
};

// Whether the pointer is over a UI widget, or was released on one (which the
// release may have closed), so a tap on a button never aims or fires.
class TouchUI {
 public:
  static bool IsPointerOverUI();
};

#include "game/weapons/inputmanager.h"

#include "engine/core/gameobject.h"
#include "engine/input/input.h"
#include "engine/input/playerinput.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/eventsystem.h"

void InputManager::Awake() {
  playerInput = GetComponent<eng::PlayerInput>();
  if (playerInput) {
    mousePositionAction = playerInput->actions().FindAction("MousePosition");
    mouseAction = playerInput->actions().FindAction("Mouse");
  }
  // One finger only: a second touch must never move the aim or fire.
  eng::Input::multiTouchEnabled = false;
}

void InputManager::Update() {
  MousePosition = mousePositionAction.ReadVector2();
  wasLeftMouseButtonPressed = mouseAction.WasPressedThisFrame();
  wasLeftMouseButtonReleased = mouseAction.WasReleasedThisFrame();
  IsLeftMousePressed = mouseAction.IsPressed();
}

void InputManager::ResetSnapshot() {
  MousePosition = {};
  wasLeftMouseButtonPressed = wasLeftMouseButtonReleased = IsLeftMousePressed = false;
}

bool TouchUI::IsPointerOverUI() {
  auto* es = eng::EventSystem::current();
  // A release that closed a pop-up finds the level under the pointer, but
  // the tap belonged to the pop-up.
  if (es->IsPointerOverGameObject() || es->lastReleaseWasOnUI()) return true;
  if (eng::Input::touchCount() == 0) return false;
  return es->IsPointerOverGameObject(eng::Input::GetTouch(0).fingerId);
}

ENG_REGISTER(Game, "", InputManager, eng::Behaviour) {
  t.Static("MousePosition", &InputManager::MousePosition)
      .Static("wasLeftMouseButtonPressed", &InputManager::wasLeftMouseButtonPressed)
      .Static("wasLeftMouseButtonReleased", &InputManager::wasLeftMouseButtonReleased)
      .Static("IsLeftMousePressed", &InputManager::IsLeftMousePressed);
}

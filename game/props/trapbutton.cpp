/*
 * A bullet entering the trigger starts the slide, and Update carries it on frame by frame until
 * the button arrives. `isPressed` therefore means "still sliding", not "has been pressed".
 */
#include "game/props/trapbutton.h"

#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

void TrapButton::OnTriggerEnter2D(eng::Collider2D& other) {
  if (other.CompareTag("Bullet")) isPressed = true;
}

void TrapButton::Update() {
  if (!isPressed || !pressedPosition) return;
  eng::Vector3 target = pressedPosition->position();
  transform()->SetPosition(eng::Vector3::MoveTowards(transform()->position(), target, pressSpeed * eng::Time::deltaTime));
  // MoveTowards never overshoots, so arrival is certain to be noticed. The button stays there,
  // since nothing here moves it back.
  if ((transform()->position() - target).sqrMagnitude() < 1e-10f) isPressed = false;
}

ENG_REGISTER(Game, "", TrapButton, eng::Behaviour) {
  t.Field("pressSpeed", &TrapButton::pressSpeed).Field("isPressed", &TrapButton::isPressed);
}

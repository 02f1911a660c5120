/*
 * Holds a box still as a kinematic body until something tagged as a bullet hits it, then hands it
 * to the physics; nothing here makes it kinematic again.
 */
#include "game/props/fallbox.h"

#include "engine/core/gameobject.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"

void FallBox::Start() {
  rb = GetComponent<eng::Rigidbody2D>();
  if (rb) rb->SetIsKinematic(true);
}

void FallBox::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  if (rb && other && other->CompareTag("Bullet")) rb->SetIsKinematic(false);
}

ENG_REGISTER(Game, "", FallBox, eng::Behaviour) {
  t.Property("isKinematic", [](const FallBox& f) { return f.rb && f.rb->isKinematic(); });
}

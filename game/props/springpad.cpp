#include "game/props/springpad.h"

#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"

void SpringPad::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::Rigidbody2D* body = collision.rigidbody();
  if (!body || body->bodyType() != eng::RigidbodyType2D::Dynamic || collision.contactCount() == 0) return;
  eng::Vector3 up3 = transform()->up();
  eng::Vector2 up{up3.x, up3.y};
  // The contact normal points from the body towards the pad: a landing on
  // the top points down along the pad.
  if (eng::Vector2::Dot(collision.GetContact(0).normal, up) > -0.5f) return;
  eng::Vector2 v = body->velocity();
  body->SetVelocity(v - up * eng::Vector2::Dot(v, up) + up * launchSpeed);
  ++launches;
  if (look) look->SetTrigger("Squash");
}

ENG_REGISTER(Game, "", SpringPad, eng::Behaviour) {
  t.Field("launchSpeed", &SpringPad::launchSpeed).Field("launches", &SpringPad::launches);
}

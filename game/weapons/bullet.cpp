/*
 * Keeps a bullet's heading in `direction` and works out each bounce from it. Solid contacts go
 * through OnCollisionEnter2D, which counts bounces, reflects the heading and breaks crates.
 * Trigger contacts go through OnTriggerEnter2D, which pushes enemies and hostages without changing
 * the bullet's course.
 */
#include "game/weapons/bullet.h"

#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/gamemanager.h"

bool Bullet::IsBounceSurface(const std::string& tag) {
  return tag == "Wall" || tag == "FallBox" || tag == "Box" || tag == "CanDestroyBox";
}

void Bullet::Start() { rb = GetComponent<eng::Rigidbody2D>(); }

void Bullet::Shoot(eng::Vector2 dir) {
  direction = dir;
  if (rb) rb->SetVelocity(dir * speed);
}

void Bullet::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  // Destruction is deferred, so a spent bullet can still report another contact; it must not
  // bounce or break anything then.
  if (!other || gameObject()->pendingDestroy()) return;
  const std::string& tag = other->tag();
  if (!IsBounceSurface(tag)) return;  // left to the physics
  // Starting from 3, three bounces leave 2, 1 and 0; the fourth hit gives -1 and ends the bullet,
  // before it could break a crate.
  bounceNumber -= 1;
  if (bounceNumber < 0) {
    eng::Destroy(gameObject());
    return;
  }
  // Uses the stored heading, because the physics may already have altered the body's velocity in
  // this contact.
  eng::Vector2 d = direction.normalized();
  eng::Vector2 n = collision.GetContact(0).normal;
  // Heading (0.6, -0.8) on a floor with normal (0, 1) has dot -0.8 and leaves as (0.6, 0.8). A
  // normal pointing the other way gives the same result.
  eng::Vector2 r = (d - 2 * eng::Vector2::Dot(d, n) * n).normalized();
  Shoot(r);
  if (tag == "CanDestroyBox") {
    if (destroyVFXTemplate) eng::Instantiate(destroyVFXTemplate, other->transform()->position(), eng::Quaternion::identity());
    eng::Destroy(other);
  }
}

void Bullet::OnTriggerEnter2D(eng::Collider2D& other) {
  bool enemy = other.CompareTag("Enemy");
  bool hostage = other.CompareTag("Hostages");
  if (!enemy && !hostage) return;
  eng::Rigidbody2D* body = other.gameObject()->GetComponent<eng::Rigidbody2D>();
  if (!body) body = other.attachedRigidbody();
  if (body) {
    // Measured where the bullet met the part: by the end of the physics step
    // a fast bullet is usually past the part's pivot, and the push would
    // throw the part back at the shooter.
    eng::Vector3 b3 = transform()->position();
    eng::Vector3 o3 = other.transform()->position();
    eng::Vector2 from{b3.x, b3.y}, to{o3.x, o3.y};
    eng::Vector2 selfStart, otherStart;
    if (eng::Physics2D::OverlapStart(selfStart, otherStart)) from = selfStart;
    // The push grows with the distance from the bullet to the part's pivot: half a unit apart
    // gives an impulse of 30.
    body->AddForce((to - from) * 60, eng::ForceMode2D::Impulse);
  }
  // Hitting a hostage loses the game even if no body was found to push.
  if (hostage && GameManager::Instance) GameManager::Instance->LoseGame();
}

ENG_REGISTER(Game, "", Bullet, Projectile) {
  t.Field("bounceNumber", &Bullet::bounceNumber)
      .Field("speed", &Bullet::speed)
      .Field("direction", &Bullet::direction);
}

ENG_REGISTER(Game, "", Projectile, eng::Behaviour) {}

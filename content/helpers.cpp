/*
 * Turns physics and game state into sound, sparks, a tracer and a money label, and settles
 * ragdolls as they wake. The components do not call one another. Those that need a bullet, audio
 * source or text look it up on their own object and skip that effect when it is absent.
 */
#include "content/helpers.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/physics/physics.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"
#include "engine/ui/text.h"
#include "game/economy/economymanager.h"
#include "game/weapons/bullet.h"

namespace content {

void RagdollRig::Awake() {
  auto colliders = GetComponentsInChildren<eng::Collider2D>(true);
  // Visits each pair once: three colliders give 0-1, 0-2 and 1-2.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j) eng::Physics2D::IgnoreCollision(colliders[i], colliders[j]);
  // A ragdoll left to itself slumps and falls: it starts asleep, standing as
  // placed, and wakes the moment anything touches or pushes it.
  for (auto* rb : GetComponentsInChildren<eng::Rigidbody2D>(true)) rb->Sleep();
}

void BulletFeedback::LateUpdate() {
  // Euler takes degrees, so a bullet flying along (0, 1) turns to 90. A zero direction has no
  // angle, so the last rotation stays.
  if (sprite)
    if (auto* b = GetComponent<Bullet>(); b && b->direction.sqrMagnitude() > 0)
      sprite->SetRotation(eng::Quaternion::Euler(0, 0, std::atan2(b->direction.y, b->direction.x) * 57.29578f));
  if (!trail) return;
  history_.push_back(transform()->position());
  // With points at 6, the seventh frame drops the first position.
  if (static_cast<int>(history_.size()) > points) history_.erase(history_.begin());
  trail->SetPositions(history_);
}

void ImpactSound::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (collision.relativeVelocity().magnitude() <= minSpeed) return;
  // Full volume from speed 10 up: a hit at 4 plays at 0.4, and one at exactly minSpeed has already
  // returned silent.
  float volume = std::min(1.0f, collision.relativeVelocity().magnitude() / 10);
  if (auto* src = GetComponent<eng::AudioSource>(); src && clip) src->PlayOneShot(clip, volume);
}

void BulletFeedback::OnCollisionEnter2D(const eng::Collision2D& collision) {
  auto* other = collision.gameObject();
  if (!other || !Bullet::IsBounceSurface(other->tag())) return;
  if (auto* src = GetComponent<eng::AudioSource>(); src && bounceClip) src->PlayOneShot(bounceClip, 0.5f);
  if (hitEffect) {
    // Without a contact point the sparks appear at the bullet itself.
    eng::Vector2 at = collision.contactCount() > 0 ? collision.GetContact(0).point : eng::Vector2(transform()->position());
    eng::Instantiate(hitEffect, {at.x, at.y, 0}, eng::Quaternion::identity());
  }
}

void MoneyLabel::Update() {
  auto* label = GetComponent<eng::Text>();
  if (!label || !EconomyManager::Instance) return;
  std::string shown = std::to_string(EconomyManager::Instance->GetCurrentMoney());
  // Compares first, so the text is set only when the balance changes, not every frame.
  if (label->text() != shown) label->SetText(shown);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::RagdollRig, eng::Behaviour) {}
ENG_REGISTER(Game, "content", content::BulletFeedback, eng::Behaviour) { t.Field("points", &content::BulletFeedback::points); }
ENG_REGISTER(Game, "content", content::MoneyLabel, eng::Behaviour) {}
ENG_REGISTER(Game, "content", content::ImpactSound, eng::Behaviour) { t.Field("minSpeed", &content::ImpactSound::minSpeed); }

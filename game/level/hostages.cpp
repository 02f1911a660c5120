/*
 * Turns hard knocks on a hostage's body parts into damage, and the death that follows into a lost
 * level. A part that hits something tagged CanDestroyBox or Wall compares the impact speed with
 * the parent's threshold, frees the ragdoll through the parent and passes the speed on as damage.
 * A bullet entering a part's trigger shows the dead face and frees the ragdoll too. Health,
 * threshold and the died flag live on the root, so the parts share them.
 */
#include "game/level/hostages.h"
#include "game/level/ragdollparts.h"

#include "engine/core/debug.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/gamemanager.h"
#include "game/level/hostageschild.h"

void Hostages::Awake() {
  isDied = false;
  currentHealth = maxHealth;
}

// Damage adds up across hits: with 5 health, hits of 3 and 2 leave 0, which already counts as
// dead. Once isDied is set, later hits return at once, so LoseGame is not called from here again.
void Hostages::TakeDamage(float damageAmount) {
  if (isDied) return;
  eng::Debug::Log(eng::Concat("TakeDamage called with damageAmount: ", damageAmount));
  currentHealth -= damageAmount;
  eng::Debug::Log(eng::Concat("Current Health: ", currentHealth));
  if (currentHealth <= 0) {
    ActivateDeadSprite();
    // Set before LoseGame, so damage arriving during that call is ignored.
    isDied = true;
    // No delay: a dead hostage loses the level even when the last enemy
    // died a moment before and its win check has not run yet.
    if (GameManager::Instance) GameManager::Instance->LoseGame();
  }
}

void Hostages::ActivateDeadSprite() { ragdoll::ShowDeadFace(head, deadHeadSprite); }

void Hostages::DisableChildrenHingeLimits() {
  for (auto* part : GetComponentsInChildren<HostagesChild>()) part->DisableHingeLimit();
}

// ---- body parts ----

void HostagesChild::Start() {
  hingeJoint2d = GetComponent<eng::HingeJoint2D>();
  isDeathVFXEnabled = ragdoll::DeathEffectsEnabled();
  parentHostages = GetComponentInParent<Hostages>();
  rb = GetComponent<eng::Rigidbody2D>();
}

void HostagesChild::SpawnEffect() {
  ragdoll::SpawnDeathEffect(isDeathVFXEnabled, deathVFXTemplate, transform()->position());
}

void HostagesChild::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  if (!other) return;
  // Enemies falling on a hostage do not hurt it.
  if (!other->CompareTag("CanDestroyBox") && !other->CompareTag("Wall")) return;
  // A contact that comes before Start finds this reference still empty.
  if (!parentHostages) parentHostages = GetComponentInParent<Hostages>();
  if (!parentHostages) return;
  float damage = collision.relativeVelocity().magnitude();
  // The comparison is strict: with a threshold of 1, a speed of exactly 1 does nothing, while a
  // velocity of (3, 4) has magnitude 5 and empties 5 health in one hit.
  if (damage > parentHostages->damageThreshold) {
    parentHostages->DisableChildrenHingeLimits();
    SpawnEffect();
  }
  if (parentHostages && damage > parentHostages->damageThreshold && !parentHostages->isDied) {
    eng::Debug::Log(eng::ToText(damage));
    parentHostages->TakeDamage(damage);
    SpawnEffect();
  }
}

void HostagesChild::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Bullet")) return;
  if (!parentHostages) parentHostages = GetComponentInParent<Hostages>();
  if (parentHostages) {
    parentHostages->ActivateDeadSprite();
    parentHostages->DisableChildrenHingeLimits();
  }
  SpawnEffect();
}

// Has no effect until Start has fetched the joint. Clearing the kinematic flag lets physics move a
// part that was placed held still.
void HostagesChild::DisableHingeLimit() {
  if (!hingeJoint2d) return;
  hingeJoint2d->SetUseLimits(false);
  if (rb) rb->SetIsKinematic(false);
}

ENG_REGISTER(Game, "", Hostages, eng::Behaviour) {
  t.Field("maxHealth", &Hostages::maxHealth)
      .Field("damageThreshold", &Hostages::damageThreshold)
      .Field("currentHealth", &Hostages::currentHealth)
      .Field("isDied", &Hostages::isDied)
      .Method("ActivateDeadSprite", &Hostages::ActivateDeadSprite)
      .Method("DisableChildrenHingeLimits", &Hostages::DisableChildrenHingeLimits);
}

ENG_REGISTER(Game, "", HostagesChild, eng::Behaviour) {
  t.Field("isDeathVFXEnabled", &HostagesChild::isDeathVFXEnabled)
      .Property("hasParentHostages", [](const HostagesChild& c) { return static_cast<bool>(c.parentHostages); })
      .Property("isKinematic", [](const HostagesChild& c) { return c.rb ? c.rb->isKinematic() : false; })
      .Method("DisableHingeLimit", &HostagesChild::DisableHingeLimit);
}

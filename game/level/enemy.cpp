/*
 * Turns physics contacts on the body parts into damage or death of the whole enemy. Each part
 * finds its Enemy in its parents and passes hits up; the Enemy answers by changing its face,
 * loosening the joints of all its parts and reporting to GameManager, which decides the level. A
 * hard contact wears health down through TakeDamage, while a bullet goes through OnBulletHit and
 * leaves health alone.
 */
#include "game/level/enemy.h"
#include "game/level/ragdollparts.h"

#include "engine/core/debug.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/enemychildren.h"
#include "game/level/gamemanager.h"

void Enemy::Awake() {
  isDied = false;
  currentHealth = maxHealth;
}

void Enemy::TakeDamage(float damageAmount) {
  if (isDied) return;
  eng::Debug::Log(eng::Concat("TakeDamage called with damageAmount: ", damageAmount));
  currentHealth -= damageAmount;
  eng::Debug::Log(eng::Concat("Current Health: ", currentHealth));
  // With health 5, a hit of 3 leaves 2 and a further hit of 2 reaches exactly 0, which already
  // kills.
  if (currentHealth <= 0) {
    ActivateDeadSprite();
    isDied = true;
    eng::Debug::Log("Enemy Died");
    if (GameManager::Instance) GameManager::Instance->RemoveEnemy(this);
  }
}

void Enemy::OnBulletHit(eng::Collider2D& /*other*/) {
  ActivateDeadSprite();
  DisableChildrenHingeLimits();
  // The same enemy may be reported more than once; GameManager ignores one that is no longer in
  // its list.
  if (GameManager::Instance) GameManager::Instance->RemoveEnemy(this);
}

void Enemy::ActivateDeadSprite() { ragdoll::ShowDeadFace(head, deadHeadSprite); }

void Enemy::DisableChildrenHingeLimits() {
  for (auto* part : GetComponentsInChildren<EnemyChildren>()) part->DisableHingeLimit();
}

// ---- body parts ----

void EnemyChildren::Start() {
  // A part without a hinge keeps this empty, and DisableHingeLimit then does nothing.
  hingeJoint2d = GetComponent<eng::HingeJoint2D>();
  isDeathVFXEnabled = ragdoll::DeathEffectsEnabled();
  parentEnemy = GetComponentInParent<Enemy>();
}

void EnemyChildren::SpawnEffect() {
  ragdoll::SpawnDeathEffect(isDeathVFXEnabled, deathVFXTemplate, transform()->position());
}

void EnemyChildren::OnCollisionEnter2D(const eng::Collision2D& collision) {
  // The parent is looked up again when it is still empty, for instance if a contact comes before
  // Start has run.
  if (!parentEnemy) parentEnemy = GetComponentInParent<Enemy>();
  if (!parentEnemy) {
    eng::Debug::LogWarning("Không tìm thấy đối tượng cha có component 'Enemy'.");
    return;
  }
  eng::GameObject* other = collision.gameObject();
  if (!other) return;
  if (!other->CompareTag("CanDestroyBox") && !other->CompareTag("Wall") && !other->CompareTag("Enemy")) return;
  // The contact speed itself is the damage. The comparison is strict, so with a threshold of 1 a
  // contact at exactly 1 does nothing.
  float damage = collision.relativeVelocity().magnitude();
  // This step does not ask whether the enemy is dead, so a body keeps loosening and spawning
  // effects. Only the damage below needs a living enemy, and such a hit spawns a second effect.
  if (damage > parentEnemy->damageThreshold) {
    parentEnemy->DisableChildrenHingeLimits();
    SpawnEffect();
  }
  // The enemy may have been destroyed by what the first effect did.
  if (parentEnemy && damage > parentEnemy->damageThreshold && !parentEnemy->isDied) {
    parentEnemy->TakeDamage(damage);
    SpawnEffect();
  }
}

void EnemyChildren::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Bullet")) return;
  eng::Debug::Log("Bullet hit detected.");
  if (!parentEnemy) parentEnemy = GetComponentInParent<Enemy>();
  if (parentEnemy) parentEnemy->OnBulletHit(other);
  // The effect appears even when no parent enemy was found.
  SpawnEffect();
}

void EnemyChildren::DisableHingeLimit() {
  if (hingeJoint2d) hingeJoint2d->SetUseLimits(false);
}

ENG_REGISTER(Game, "", Enemy, eng::Behaviour) {
  t.Field("maxHealth", &Enemy::maxHealth)
      .Field("damageThreshold", &Enemy::damageThreshold)
      .Field("currentHealth", &Enemy::currentHealth)
      .Field("isDied", &Enemy::isDied)
      .Method("ActivateDeadSprite", &Enemy::ActivateDeadSprite)
      .Method("DisableChildrenHingeLimits", &Enemy::DisableChildrenHingeLimits);
}

ENG_REGISTER(Game, "", EnemyChildren, eng::Behaviour) {
  t.Field("isDeathVFXEnabled", &EnemyChildren::isDeathVFXEnabled)
      .Property("hasParentEnemy", [](const EnemyChildren& c) { return static_cast<bool>(c.parentEnemy); })
      .Property("hasHinge", [](const EnemyChildren& c) { return static_cast<bool>(c.hingeJoint2d); })
      .Method("DisableHingeLimit", &EnemyChildren::DisableHingeLimit);
}

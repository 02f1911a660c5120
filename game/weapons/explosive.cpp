#include "game/weapons/explosive.h"

#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "game/level/enemy.h"
#include "game/level/gamemanager.h"
#include "game/level/hostages.h"
#include "game/level/ragdollparts.h"

void Explosive::Start() { isDeathVFXEnabled = ragdoll::DeathEffectsEnabled(); }

void Explosive::Push(eng::Rigidbody2D& body) {
  eng::Vector3 c = transform()->position();
  eng::Vector2 p = body.position();
  eng::Vector2 v = eng::Vector2{p.x - c.x, p.y - c.y}.normalized();
  body.AddForce(v * force, eng::ForceMode2D::Force);
}

namespace {
// A chain of blasts in one frame reaches the same body part again and again;
// one splash per part and frame is all anyone sees (thirty would only stall
// the frame).
bool FirstSplashThisFrame(const eng::Collider2D& obj) {
  static int64_t frame = -1;
  static std::unordered_set<int> splashed;
  if (frame != eng::Time::frameCount) {
    frame = eng::Time::frameCount;
    splashed.clear();
  }
  return splashed.insert(obj.GetInstanceID()).second;
}
}  // namespace

template <typename Owner, typename Report>
void Explosive::Catch(eng::Collider2D& obj, Report report) {
  auto* owner = obj.gameObject()->GetComponentInParent<Owner>();
  if (!owner) return;
  owner->TakeDamage(kDamage);
  report(owner);
  if (FirstSplashThisFrame(obj))
    ragdoll::SpawnDeathEffect(isDeathVFXEnabled, deathVFXTemplate, obj.transform()->position());
  // The ragdoll's first body: the root first, then depth-first.
  eng::Rigidbody2D* body = owner->template GetComponentInChildren<eng::Rigidbody2D>();
  if (!body) return;
  Push(*body);
  eng::Debug::Log(body->gameObject()->name());
}

void Explosive::HandleEnemy(eng::Collider2D& obj) {
  Catch<Enemy>(obj, [](Enemy* enemy) {
    if (GameManager::Instance) GameManager::Instance->RemoveEnemy(enemy);
  });
}

void Explosive::HandleHostage(eng::Collider2D& obj) {
  Catch<Hostages>(obj, [](Hostages*) {
    if (GameManager::Instance) GameManager::Instance->LoseGame();
  });
}

void Explosive::ApplyForceToObject(eng::Collider2D& obj) {
  if (auto* body = obj.gameObject()->GetComponent<eng::Rigidbody2D>()) Push(*body);
}

ENG_REGISTER(Game, "", Explosive, eng::Behaviour) {
  t.Field("force", &Explosive::force).Field("isDeathVFXEnabled", &Explosive::isDeathVFXEnabled);
}

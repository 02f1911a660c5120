#include "game/weapons/explosion.h"

#include <string>
#include <unordered_map>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/props/bom.h"
#include "game/weapons/camerashake.h"
#include "game/weapons/explosive.h"
#include "game/weapons/nade.h"

namespace Explosion {

namespace {

void Spawn(const eng::Prefab* effect, eng::Vector3 at, float life) {
  if (!effect || !*effect) return;
  eng::GameObject* go = eng::Instantiate(*effect, at, eng::Quaternion::identity());
  if (go && life > 0) eng::Destroy(go, life);
}

// The bomb and grenade an object carries, looked up once a frame: a chain
// of blasts catches the same body parts again and again, and asking each
// part's components for both every time costs more than the rest of a catch.
struct Carried {
  eng::Ref<Bom> bom;
  eng::Ref<Nade> nade;
};

Carried& CarriedBy(eng::GameObject& go) {
  static int64_t frame = -1;
  static std::unordered_map<int, Carried> known;
  if (frame != eng::Runtime::framesRun()) {
    frame = eng::Runtime::framesRun();
    known.clear();
  }
  auto [it, fresh] = known.try_emplace(go.GetInstanceID());
  if (fresh) it->second = {go.GetComponent<Bom>(), go.GetComponent<Nade>()};
  return it->second;
}

// The bomb rule. True when the collider is done with.
bool SetOffBomb(const Blast& blast, eng::GameObject& other, const Carried& carried) {
  Bom* bom = carried.bom.get();
  if (!bom) return false;
  if (blast.source == Source::Bomb && &other == blast.self) return false;  // its own collider falls through
  bom->Explode();
  eng::Destroy(&other);
  return blast.source != Source::Grenade;  // a grenade goes on to the next rule
}

bool SetOffNade(const Blast& blast, eng::GameObject& other, const Carried& carried) {
  if (blast.source != Source::Grenade) return false;
  Nade* nade = carried.nade.get();
  if (!nade || nade->hasExploded) return false;
  nade->Explode();
  eng::Destroy(&other);
  return true;
}

// The tags the blast tells apart, made once: a chain compares them
// thousands of times a frame.
const std::string kEnemyTag = "Enemy", kHostagesTag = "Hostages", kBoxTag = "CanDestroyBox";

void Apply(const Blast& blast, eng::Collider2D& c) {
  eng::GameObject& other = *c.gameObject();
  const Carried& carried = CarriedBy(other);
  if (SetOffBomb(blast, other, carried) || SetOffNade(blast, other, carried)) return;
  // Rockets and bombs always carry an explosive; a grenade without one
  // falls through to the last rule, which then does nothing.
  Explosive* explosive = blast.explosive;
  if (explosive && other.CompareTag(kEnemyTag)) {
    explosive->HandleEnemy(c);
  } else if (explosive && other.CompareTag(kHostagesTag)) {
    explosive->HandleHostage(c);
  } else if (other.CompareTag(kBoxTag)) {
    Spawn(blast.destroyVFXTemplate, other.transform()->position(), 0);
    eng::Destroy(&other);
  } else if (explosive) {
    explosive->ApplyForceToObject(c);
  }
}

}  // namespace

void Sweep(const Blast& blast) {
  if (!blast.self) return;
  eng::Vector3 centre = blast.self->transform()->position();
  Spawn(blast.explosionEffect, centre, kEffectLife);
  CameraShake::Shake(blast.radius);
  // A copy: chained sweeps inside this one destroy objects only at the end
  // of the frame, so every collider listed here stays readable.
  std::vector<eng::Collider2D*> listed = eng::Physics2D::OverlapCircleAll({centre.x, centre.y}, blast.radius);
  std::vector<eng::Ref<eng::Collider2D>> caught(listed.begin(), listed.end());
  for (auto& c : caught)
    if (c && c->gameObject()) Apply(blast, *c);
}

}  // namespace Explosion

#pragma once
#include "engine/core/prefab.h"

namespace eng {
class GameObject;
}
class Explosive;

// The one explosion sweep of rockets, grenades and bombs: the effect at the
// centre (gone after a second), then every collider within the radius, in
// the order the physics lists them, gets the first rule of its kind that
// matches: bombs (and, for grenades, other grenades) are set off at once
// inside this sweep, enemies and hostages are harmed, crates broken, and
// the rest pushed.
namespace Explosion {

enum class Source { Rocket, Grenade, Bomb };

struct Blast {
  Source source = Source::Rocket;
  eng::GameObject* self = nullptr;  // the object that explodes
  float radius = 5;
  Explosive* explosive = nullptr;  // none: a grenade that harms and pushes nothing
  const eng::Prefab* explosionEffect = nullptr;
  const eng::Prefab* destroyVFXTemplate = nullptr;
};

inline constexpr float kEffectLife = 1;

void Sweep(const Blast& blast);

}  // namespace Explosion

#pragma once
// What enemies and hostages do alike when they die: show the dead face,
// and, when the player keeps death effects on, a splash at each part.
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/math/vector3.h"
#include "engine/render/sprite.h"

namespace eng {
class GameObject;
}

namespace ragdoll {

// The settings toggle for death effects (on unless switched off).
bool DeathEffectsEnabled();
// Puts `deadFace` on the head's sprite renderer; nothing without a head.
void ShowDeadFace(const eng::Ref<eng::GameObject>& head, const eng::Sprite& deadFace);
// Creates the death effect at `at` when effects are on and there is one.
void SpawnDeathEffect(bool enabled, const eng::Prefab& effect, eng::Vector3 at);

}  // namespace ragdoll

/*
 * Small helpers for a dying ragdoll, each of which does nothing when its object, renderer or
 * prefab is absent.
 */
#include "game/level/ragdollparts.h"

#include "engine/core/gameobject.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/spriterenderer.h"
#include "game/level/savekeys.h"

namespace ragdoll {

// A toggle never saved reads as 1, so on; a stored value other than 1 means off.
bool DeathEffectsEnabled() { return eng::PlayerPrefs::GetInt(SaveKeys::ButtonStateKey(3), 1) == 1; }

void ShowDeadFace(const eng::Ref<eng::GameObject>& head, const eng::Sprite& deadFace) {
  if (!head) return;
  if (auto* sr = head->GetComponent<eng::SpriteRenderer>()) sr->sprite = deadFace;
}

void SpawnDeathEffect(bool enabled, const eng::Prefab& effect, eng::Vector3 at) {
  if (!enabled || !effect) return;
  eng::Instantiate(effect, at, eng::Quaternion::identity());
}

}  // namespace ragdoll

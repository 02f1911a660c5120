/*
 * Compares the two pictures with the grenade row each frame and switches over those that disagree.
 */
#include "content/reloadicon.h"

#include "engine/reflection/typeregistry.h"

namespace content {

void ReloadIcon::LateUpdate() {
  const bool grenades = grenadeRow && grenadeRow->activeSelf();
  // A missing row counts as inactive, which shows the bullet; SetActive runs only on a change.
  if (bullet && bullet->activeSelf() == grenades) bullet->SetActive(!grenades);
  if (grenade && grenade->activeSelf() != grenades) grenade->SetActive(grenades);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::ReloadIcon, eng::Behaviour) {
  t.Property("grenades", [](const content::ReloadIcon& r) { return r.grenade && r.grenade->activeSelf(); });
}

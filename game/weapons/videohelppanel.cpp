/*
 * Turns a click on the trigger button into the bonus that the panel's type selects. Rockets and
 * grenades go through the ChangeWeapon component that Start looks up, while the reload goes to the
 * GameManager found at the click. If the target is missing, the click does nothing.
 */
#include "game/weapons/videohelppanel.h"

#include "engine/core/findobjects.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/button.h"
#include "game/level/gamemanager.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/thrownade.h"

void VideoHelpPanel::Start() {
  weapons = GetComponent<ChangeWeapon>();
  if (triggerButton) triggerButton->onClick.AddListener(this, [this] { VideoBonus(); });
}

namespace {
template <typename W>
W* WeaponAt(const eng::Ref<ChangeWeapon>& weapons, int index) {
  // A slot may be absent or empty: with two guns, index 2 gives null.
  if (!weapons || index >= static_cast<int>(weapons->guns.size()) || !weapons->guns[index]) return nullptr;
  return weapons->guns[index]->GetComponent<W>();
}
}  // namespace

void VideoHelpPanel::VideoBonus() {
  switch (bonus) {
    case BonusType::Bazooka:
      if (auto* b = WeaponAt<Bazooka>(weapons, 1)) b->AddAmmo(kRefill);
      break;
    case BonusType::Grenade:
      if (auto* n = WeaponAt<ThrowNade>(weapons, 2)) n->AddNade(kRefill);
      break;
    case BonusType::Reloading:
      if (auto* gm = eng::FindObjectOfType<GameManager>()) gm->PlusBullet();
      break;
  }
}

ENG_REGISTER(Game, "", VideoHelpPanel, eng::Behaviour) {}

#include "game/level/playerweapons.h"

namespace PlayerWeapons {

// The bazooka and the grenade thrower are not part of the player yet: their
// objects "Gun (1)" and "Nade" exist but carry no weapon. When they get
// theirs, this is the one place that finds them under `player`, gives them
// `ammoText` / `nadeText` (calling UpdateAmmoText / UpdateNadeNumberText) and
// returns their AddAmmo(3) / AddNade(3) as the button actions.
AmmoActions Wire(eng::GameObject* /*player*/, eng::Text* /*ammoText*/, eng::Text* /*nadeText*/) { return {}; }

}  // namespace PlayerWeapons

#pragma once
#include <functional>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The player's bazooka ("ArmWithGun/Gun (1)") and grenade thrower
// ("ArmWithGun/Nade") as the level loader sees them: it hands them the HUD
// counters and binds the two "more ammunition" buttons to them.
namespace PlayerWeapons {

struct AmmoActions {
  std::function<void()> addAmmo;  // the bazooka's AddAmmo(3)
  std::function<void()> addNade;  // the thrower's AddNade(3)
};

// Hands the counters over when the bazooka, `ammoText`, the thrower and
// `nadeText` all exist, and returns the button actions of the weapons found
// (empty for a missing weapon).
AmmoActions Wire(eng::GameObject* player, eng::Text* ammoText, eng::Text* nadeText);

}  // namespace PlayerWeapons

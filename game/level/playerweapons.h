#pragma once
#include <functional>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The player's bazooka ("ArmWithGun/Gun (1)") and grenade thrower
// ("ArmWithGun/Nade") as the level loader sees them: it hands them the HUD
// counters, gives the arm's weapon switcher the HUD's two weapon highlights,
// shows the HUD's weapon group when there is something to switch to, and
// binds the two "more ammunition" buttons to them.
namespace PlayerWeapons {

struct Hud {
  eng::Text* ammoText = nullptr;
  eng::Text* nadeText = nullptr;
  eng::GameObject* group = nullptr;  // the switches, counters and "more" buttons
  eng::GameObject* gun2Background = nullptr;
  eng::GameObject* nadeBackground = nullptr;
};

struct AmmoActions {
  std::function<void()> addAmmo;  // the bazooka's AddAmmo(3)
  std::function<void()> addNade;  // the thrower's AddNade(3)
};

// Wires the new level's player. `weaponIndex` is the weapon the previous
// player held (it survives restarts and next-level loads). The group shows
// whenever the player carries the bazooka or the thrower, with or without
// stock; grenade levels, whose player throws the level's own grenades, never
// show it.
AmmoActions Wire(eng::GameObject* player, const Hud& hud, int weaponIndex);

}  // namespace PlayerWeapons

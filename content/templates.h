#pragma once
#include "content/levelfile.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The game's templates, registered with Resources under these paths:
//   "Player"            the shooter: "ArmWithGun" with the gun, "Gun (1)", "Nade"
//   "Enemy", "Hostage"  ragdolls standing with their feet at the origin
//   "Bullet"            the gun's bouncing bullet
//   "Rocket", "Grenade" the bazooka's rocket and the thrown grenade
//   "Effects/Explosion" flash, smoke and sparks with the bang
//   "Effects/Blood", "Effects/BoxBreak", "Effects/Hit"  effects with their sounds
//   "EconomyManager"    the money holder
namespace content {

void RegisterTemplates();

// Each file under content/templates/ registers what it builds.
void RegisterPlayerTemplates();
void RegisterRagdollTemplates();
void RegisterBulletTemplates();
void RegisterEffectTemplates();
void RegisterEconomyTemplates();
void RegisterWeaponTemplates();
void RegisterPropTemplates();

// The level builder's pieces, placed as the level file says.
// In grenade levels the arm's first weapon is the level's grenade thrower
// instead of the gun.
eng::GameObject* BuildPlayer(eng::Transform* parent, eng::Vector2 feet, bool facingLeft, bool grenadeLevel = false);
eng::GameObject* BuildEnemy(eng::Transform* parent, const levelfile::Ragdoll& desc);
eng::GameObject* BuildHostage(eng::Transform* parent, const levelfile::Ragdoll& desc);
eng::GameObject* BuildWall(eng::Transform* parent, const levelfile::Wall& desc, const std::string& theme);
eng::GameObject* BuildBox(eng::Transform* parent, const levelfile::Box& desc, const std::string& theme = "city");

// Ragdoll sizes: parts of a standing ragdoll, feet at the origin.
inline constexpr float kRagdollHeight = 2.0f;
// The grenade's mass: a full-strength throw (impulse 20) leaves the hand at
// about 17 units a second.
inline constexpr float kGrenadeMass = 1.2f;

}  // namespace content

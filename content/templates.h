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

// The level builder's pieces, placed as the level file says.
eng::GameObject* BuildPlayer(eng::Transform* parent, eng::Vector2 feet, bool facingLeft);
eng::GameObject* BuildEnemy(eng::Transform* parent, const levelfile::Ragdoll& desc);
eng::GameObject* BuildHostage(eng::Transform* parent, const levelfile::Ragdoll& desc);
eng::GameObject* BuildWall(eng::Transform* parent, const levelfile::Wall& desc, const std::string& theme);
eng::GameObject* BuildBox(eng::Transform* parent, const levelfile::Box& desc);

// Ragdoll sizes: parts of a standing ragdoll, feet at the origin.
inline constexpr float kRagdollHeight = 2.0f;

}  // namespace content

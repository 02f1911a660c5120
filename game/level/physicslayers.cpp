#include "game/level/physicslayers.h"

#include <utility>
#include <vector>

#include "engine/physics/physics2d.h"

namespace PhysicsLayers {

void Install() {
  for (auto [layer, name] : {std::pair{Level, "Level"}, {Ragdoll, "Ragdoll"}, {BulletSolid, "BulletSolid"},
                             {BulletTrigger, "BulletTrigger"}, {Pickup, "Pickup"}, {Player, "Player"},
                             {FireArea, "FireArea"}})
    eng::LayerMask::SetLayerName(layer, name);

  std::vector<std::pair<int, int>> apart;
  // Bullets: the solid collider only meets level geometry and props; the
  // trigger only meets bodies, props and pickups.
  for (int l : {Ragdoll, BulletSolid, BulletTrigger, Pickup, Player}) apart.emplace_back(BulletSolid, l);
  for (int l : {Level, BulletTrigger, Player}) apart.emplace_back(BulletTrigger, l);
  for (int l : {Level, Ragdoll, Pickup}) apart.emplace_back(Pickup, l);
  for (int l = 0; l < eng::Layers::Count; ++l) apart.emplace_back(FireArea, l);
  eng::Physics2D::SetDefaultLayerCollisions(std::move(apart));
}

}  // namespace PhysicsLayers

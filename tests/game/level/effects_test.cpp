// Splashes that fall land on the floor under them.
#include <gtest/gtest.h>

#include "content/templates.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/particlesystem.h"
#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"

namespace {

// Each effect gets its own harness and floor, so particles of the first cannot count for the
// second. Both start 1.5 above the floor's top.
TEST(FallingEffects, RestOnTheFloorBelowThem) {
  for (const char* effect : {"Effects/Blood", "Effects/BoxBreak"}) {
    SCOPED_TRACE(effect);
    eng::testing::Harness h;
    content::RegisterTemplates();
    {
      eng::Staging staging;
      auto* floor = eng::GameObject::Create("Floor");
      floor->SetTag("Wall");
      floor->SetLayer(PhysicsLayers::Level);
      floor->transform()->SetPosition({0, -1});
      floor->AddComponent<eng::BoxCollider2D>(eng::Vector2{20, 2});  // its top at y = 0
    }
    auto* go = eng::Instantiate(eng::Resources::LoadTemplate(effect), {0, 1.5f, 0}, eng::Quaternion::identity());
    auto* ps = go->GetComponent<eng::ParticleSystem>();
    h.Step();
    ps->Simulate(0.4f);
    // With no particles the loop below would check nothing.
    ASSERT_GT(ps->particleCount(), 0);
    int resting = 0;
    for (const auto& p : ps->particles()) {
      // The position is the particle's centre, so half its size is taken off to get the lower
      // edge: size 0.2 at y = 0.1 just touches 0. The small tolerance absorbs rounding.
      EXPECT_GE(p.position.y - p.size * 0.5f, -1e-4f) << "a particle sank into the floor";
      // Adds 1 for a particle whose speed is exactly zero; one that still creeps does not count as
      // landed.
      resting += p.velocity.magnitude() == 0;
    }
    EXPECT_GT(resting, 0) << "nothing landed";
  }
}

}  // namespace

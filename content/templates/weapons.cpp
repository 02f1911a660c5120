/*
 * Builds the rocket, the grenade and the explosion effect in code and registers a builder for
 * each. Both projectiles refer to their effects by template name, and the explosion they name is
 * the one registered here. All three are for code only, so the list of names for level files
 * leaves them out.
 */
#include "content/templates.h"

#include "content/art/stock.h"
#include "content/helpers.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/audio/audioclip.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "engine/render/particlesystem.h"
#include "engine/render/spriterenderer.h"
#include "game/weapons/explosion.h"
#include "game/weapons/explosive.h"
#include "game/weapons/nade.h"
#include "game/weapons/rocket.h"

using namespace eng;

namespace content {

namespace {

// A thin trail of smoke puffs left behind by whatever it rides on.
void AddSmokeTrail(GameObject* go) {
  // At 40 puffs a second, each living 0.35 to 0.6 seconds, about 14 to 24 are alive at once.
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->duration = 1;
  ps->rateOverTime = 40;
  ps->startLifetime = {0.35f, 0.6f};
  ps->startSpeed = {0.1f, 0.4f};
  ps->startSize = {0.12f, 0.2f};
  // Puffs swell as they fade: one that starts at 0.2 ends at 0.5.
  ps->endSizeMultiplier = 2.5f;
  ps->gravity = {0, 0.6f};
  ps->startColor = Color(0.85f, 0.85f, 0.85f, 0.6f);
  ps->colorOverLifetime = ColorGradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->sortingOrder = 28;
  ps->SetSortingLayerName("Foreground");
}

GameObject* BuildRocket() {
  Staging staging;
  GameObject* go = GameObject::Create("Rocket");
  go->SetLayer(Layers::Default);
  // Flies along its local +Y; the picture points along +X.
  auto* look = GameObject::Create("Sprite", go->transform());
  // A quarter turn carries the picture's +X onto the root's +Y. It is done on a child so that the
  // root's own angle stays the flight direction.
  look->transform()->SetLocalEulerAngles({0, 0, 90});
  AddSprite(look, art::Get("rocket"), {0.6f, 0.2f}, 30, "Foreground");
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(0.5f);
  // Contacts can't spin the body, so a glancing touch doesn't swing the nose round.
  rb->SetFreezeRotation(true);
  // Sweeps the motion between steps; otherwise a circle only 0.2 across could jump past a thin
  // wall in one step.
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  go->AddComponent<CircleCollider2D>(0.1f);
  auto* rocket = go->AddComponent<Rocket>();
  rocket->explosionEffect = Template("Effects/Explosion");
  rocket->destroyVFXTemplate = Template("Effects/BoxBreak");
  auto* ex = go->AddComponent<Explosive>();
  ex->deathVFXTemplate = Template("Effects/Blood");
  SoundOnCreation(go, "rocket", 0.8f);
  PrepareBlastSounds();
  auto* smoke = GameObject::Create("Smoke", go->transform());
  // Half the picture's 0.6 length, so the smoke starts at the tail.
  smoke->transform()->SetLocalPosition({0, -0.3f, 0});
  AddSmokeTrail(smoke);
  return go;
}

GameObject* BuildGrenade() {
  Staging staging;
  GameObject* go = GameObject::Create("Grenade");
  go->SetTag("Nade");
  go->SetLayer(Layers::Default);
  AddSprite(go, art::Get("grenade"), {0.3f, 0.38f}, 30, "Foreground");
  // Unlike the rocket, gravity scale and rotation are left alone here, so it can tumble, slowed by
  // the angular drag.
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(kGrenadeMass);
  rb->SetAngularDrag(0.5f);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  // The diameter of 0.3 matches the picture's width; its 0.38 height sticks out 0.04 at either
  // end.
  auto* c = go->AddComponent<CircleCollider2D>(0.15f);
  c->SetSharedMaterial(PhysicsMaterial2D{0.5f, 0.35f});
  auto* nade = go->AddComponent<Nade>();
  nade->explosionEffect = Template("Effects/Explosion");
  nade->destroyVFXTemplate = Template("Effects/BoxBreak");
  auto* ex = go->AddComponent<Explosive>();
  ex->deathVFXTemplate = Template("Effects/Blood");
  SoundOnCreation(go, "grenade_throw", 0.7f);
  go->AddComponent<ImpactSound>()->clip = SoundBank::Get("grenade_bounce");
  PrepareBlastSounds();
  return go;
}

GameObject* BuildExplosionEffect() {
  ParticleSystem* ps = ParticleSystem::CreateEffect(ParticlePreset::Explosion, {0, 0, 0});
  GameObject* go = ps->gameObject();
  go->SetName("Explosion");
  SoundOnCreation(go, "explosion", 1);
  return go;
}

}  // namespace

void RegisterWeaponTemplates() {
  // These lines pass functions, not built objects, so the rocket can be listed before the
  // explosion it names.
  templates::RegisterForCode("Rocket", BuildRocket);
  templates::RegisterForCode("Grenade", BuildGrenade);
  // The sweep removes it after a second.
  templates::RegisterForCode("Effects/Explosion", BuildExplosionEffect);
}

}  // namespace content

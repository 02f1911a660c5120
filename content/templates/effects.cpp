/*
 * Registers the blood, splinter and spark effects, each a particle system with a sound and a
 * limited life. Blood and splinters also get a behaviour that looks for the floor once at start
 * and gives the particles its height; sparks go without.
 */
#include "content/templates.h"

#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "game/level/physicslayers.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/particlesystem.h"

using namespace eng;

namespace content {

namespace {

// Drops and chips that fall stop on the floor below where they start.
class LandOnFloor : public Behaviour {
  ENG_COMPONENT(LandOnFloor)

 public:
  static constexpr float kReach = 30;
  void Start() override {
    auto* ps = GetComponent<ParticleSystem>();
    Vector3 at = transform()->position();
    // Cast at Start because the builder leaves the effect at the origin. The mask has only the
    // Level bit, so boxes on the default layer do not count as floor.
    RaycastHit2D hit = Physics2D::Raycast({at.x, at.y}, {0, -1}, kReach, 1 << PhysicsLayers::Level);
    // With no floor within reach, groundY keeps its earlier value.
    if (ps && hit) ps->groundY = hit.point.y;
  }
};

GameObject* Effect(const char* name, ParticlePreset preset, const char* sound, float volume, float life) {
  ParticleSystem* ps = ParticleSystem::CreateEffect(preset, {0, 0, 0});
  GameObject* go = ps->gameObject();
  go->SetName(name);
  SoundOnCreation(go, sound, volume);
  Destroy(go, life);
  return go;
}

}  // namespace

void RegisterEffectTemplates() {
  templates::RegisterForCode("Effects/Blood", [] {
    GameObject* go = Effect("Blood", ParticlePreset::BloodDrops, "bounce", 0.5f, 2.5f);
    go->AddComponent<LandOnFloor>();
    return go;
  });
  templates::RegisterForCode("Effects/BoxBreak", [] {
    GameObject* go = Effect("BoxBreak", ParticlePreset::Splinters, "wood_break", 0.9f, 2.5f);
    go->AddComponent<LandOnFloor>();
    return go;
  });
  templates::RegisterForCode("Effects/Hit", [] { return Effect("Hit", ParticlePreset::MetalSparks, "bounce", 0.6f, 1.5f); });
}

}  // namespace content

// Must stay in this source file, as the class is in an unnamed namespace and cannot be named from
// another.
ENG_REGISTER(Game, "content", content::LandOnFloor, eng::Behaviour) {}

#include "content/templates.h"

#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/core/gameobject.h"
#include "engine/render/particlesystem.h"

using namespace eng;

namespace content {

namespace {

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
  templates::RegisterForCode("Effects/Blood", [] { return Effect("Blood", ParticlePreset::BloodDrops, "bounce", 0.5f, 2.5f); });
  templates::RegisterForCode("Effects/BoxBreak",
                             [] { return Effect("BoxBreak", ParticlePreset::Splinters, "wood_break", 0.9f, 2.5f); });
  templates::RegisterForCode("Effects/Hit", [] { return Effect("Hit", ParticlePreset::MetalSparks, "bounce", 0.6f, 1.5f); });
}

}  // namespace content

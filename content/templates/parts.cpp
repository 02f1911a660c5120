#include "content/templates/parts.h"

#include "content/templates/registry.h"
#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/render/spriterenderer.h"

using namespace eng;

namespace content {

SpriteRenderer* AddSprite(GameObject* go, const Sprite& sprite, Vector2 size, int order,
                          const char* layer) {
  auto* sr = go->AddComponent<SpriteRenderer>(sprite);
  sr->size = size;
  sr->sortingOrder = order;
  sr->SetSortingLayerName(layer);
  return sr;
}

// Plain limb pieces in an outfit colour, for the segments the stock sprites

Prefab Template(const char* path) { return templates::Load(path); }

void PrepareBlastSounds() {
  // The explosion, the box break and the blood of the blast's effects.
  for (const char* clip : {"explosion", "wood_break", "bounce"}) SoundBank::Get(clip).Prepare();
}

AudioSource* SoundOnCreation(GameObject* go, const char* clip, float volume) {
  auto* src = go->AddComponent<AudioSource>();
  src->clip = SoundBank::Get(clip);
  src->volume = volume;
  src->playOnAwake = true;
  return src;
}

}  // namespace content

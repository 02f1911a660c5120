/*
 * Publishes the first player to awake as the shared instance and plays clips through its source;
 * without a source a request is dropped silently.
 */
#include "game/menu/soundmanager.h"

#include "engine/reflection/typeregistry.h"

void SoundManager::Awake() {
  if (!Instance) Instance = this;
}

void SoundManager::PlaySFX(const eng::AudioClip& clip) {
  if (SFXSource) SFXSource->PlayOneShot(clip);
}

ENG_REGISTER(Game, "", SoundManager, eng::Behaviour) { t.StaticInstance("Instance", &SoundManager::Instance); }

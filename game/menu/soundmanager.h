#pragma once
#include "engine/audio/audioclip.h"
#include "engine/audio/audiosource.h"
#include "engine/core/component.h"

// A shared player of one-shot sound effects for scene controls. The first
// one created is the instance; later ones neither replace it nor go away.
class SoundManager : public eng::Behaviour {
  ENG_COMPONENT(SoundManager)

 public:
  static inline eng::Ref<SoundManager> Instance;
  eng::Ref<eng::AudioSource> SFXSource;
  eng::AudioClip bounce, explosion, gunShot;

  void Awake() override;
  // Plays `clip` once; calls overlap.
  void PlaySFX(const eng::AudioClip& clip);
};

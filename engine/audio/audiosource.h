#pragma once
#include "engine/audio/audioclip.h"
#include "engine/core/component.h"

namespace eng {

// Plays clips. Play() restarts the source's own clip; PlayOneShot() adds a
// sound that overlaps whatever is playing and runs to its end. Disabling or
// destroying the source stops its sounds. Without an audio device (headless
// runs, machines without sound) everything behaves the same, silently:
// isPlaying still follows the clip's length in frame time.
class AudioSource : public Behaviour {
  ENG_COMPONENT(AudioSource)

 public:
  AudioClip clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  // Plays on the listener's music channel instead of the effects channel.
  bool music = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  // The source's own clip (not one-shots) is playing.
  bool isPlaying() const;
  // Sounds of this source still running, one-shots included.
  int voiceCount() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A sound was started since the source was last silenced: a source that
  // never played (most of a level's) is destroyed without a walk of every
  // running sound.
  bool voiced_ = false;
  void Silence();
};

// The listener's side: master volume and pause for every sound.
class AudioListener {
 public:
  static inline float volume = 1;
  // Silences one channel: every source whose `music` flag matches.
  static inline bool effectsMuted = false;
  static inline bool musicMuted = false;
  static void SetPause(bool paused);
  static bool pause();
};

// The audio back end. Silent until Open() finds a device.
class Audio {
 public:
  // Opens the default output device through SDL_mixer. False (with one log
  // line) when there is none; the game then runs silent.
  static bool Open();
  static void Close();
  static bool deviceOpen();
  // Sounds started since the program began (silent ones included); tests.
  static int playCount();
};

}  // namespace eng

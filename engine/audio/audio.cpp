/*
 * Plays clips as voices, on SDL_mixer channels when a device is open and otherwise as silent
 * voices timed by the clock, so that game code sees sounds start and end either way. Sources add
 * voices through `StartVoice` to one shared list; at the end of a frame the subsystem drops
 * finished voices and passes current volumes to the mixer. `Audio::Open` loads the mixer and
 * `Audio::Close` frees what was converted for it. The shared state has no lock here, so use it
 * from one thread.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audioclip.h"
#include "engine/audio/audiosource.h"
#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/sharedlibrary.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

namespace eng {

// Shared by all copies of a clip, so samples made through one copy are there for the others.
struct AudioClip::Data {
  std::string name;
  int frequency = 22050;
  // The samples; a clip made on first use works them out here.
  const std::vector<float>& Samples() {
    if (make) {
      samples = make();
      // Cleared so that the maker runs once and whatever it captured is released.
      make = nullptr;
    }
    return samples;
  }
  std::vector<float> samples;
  std::function<std::vector<float>()> make;
};

AudioClip AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  AudioClip c;
  c.data_ = std::make_shared<Data>();
  c.data_->name = std::move(name);
  c.data_->samples = std::move(samples);
  // At least 1, because `length` divides by it.
  c.data_->frequency = std::max(1, frequency);
  return c;
}

AudioClip AudioClip::OnFirstUse(std::string name, std::function<std::vector<float>()> make, int frequency) {
  AudioClip c = Create(std::move(name), {}, frequency);
  c.data_->make = std::move(make);
  return c;
}

void AudioClip::Prepare() const {
  if (data_) data_->Samples();
}

const std::string& AudioClip::name() const {
  static const std::string empty;
  return data_ ? data_->name : empty;
}
int AudioClip::frequency() const { return data_ ? data_->frequency : 0; }
bool AudioClip::empty() const { return !data_ || (!data_->make && data_->samples.empty()); }
int AudioClip::samples() const { return data_ ? static_cast<int>(data_->Samples().size()) : 0; }
float AudioClip::length() const {
  // Makes the samples if needed; 11025 samples at 22050 Hz last 0.5 seconds.
  return data_ ? static_cast<float>(data_->Samples().size()) / static_cast<float>(data_->frequency) : 0;
}
const std::vector<float>& AudioClip::data() const {
  static const std::vector<float> empty;
  return data_ ? data_->Samples() : empty;
}

namespace {

// SDL_mixer is loaded when a sound device is opened, not at start-up: its
// codec libraries are many, and headless runs and tools never need them.
struct MixApi {
  // These pointers are null until `Load` binds them. Callers reach them only while the device is
  // open or for a voice that holds a channel.
  int (*OpenAudio)(int, Uint16, int, int) = nullptr;
  int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
  int (*AllocateChannels)(int) = nullptr;
  int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
  int (*HaltChannel)(int) = nullptr;
  int (*Playing)(int) = nullptr;
  int (*Volume)(int, int) = nullptr;
  void (*Pause)(int) = nullptr;
  void (*Resume)(int) = nullptr;
  Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
  void (*FreeChunk)(Mix_Chunk*) = nullptr;
  void (*CloseAudio)() = nullptr;
  bool loaded = false;

  // On failure `why` says what is missing.
  bool Load(std::string& why) {
    if (loaded) return true;
    SharedLibrary lib("libSDL2_mixer-2.0.so.0", "", "libsdl2-mixer-2.0-0");
    lib.Bind(OpenAudio, "Mix_OpenAudio");
    lib.Bind(QuerySpec, "Mix_QuerySpec");
    lib.Bind(AllocateChannels, "Mix_AllocateChannels");
    lib.Bind(PlayChannelTimed, "Mix_PlayChannelTimed");
    lib.Bind(HaltChannel, "Mix_HaltChannel");
    lib.Bind(Playing, "Mix_Playing");
    lib.Bind(Volume, "Mix_Volume");
    lib.Bind(Pause, "Mix_Pause");
    lib.Bind(Resume, "Mix_Resume");
    lib.Bind(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    lib.Bind(FreeChunk, "Mix_FreeChunk");
    lib.Bind(CloseAudio, "Mix_CloseAudio");
    // One missing function fails the whole load, and `loaded` stays false.
    if (!lib.ok()) {
      why = lib.error();
      lib.Close();
      return false;
    }
    return loaded = true;
  }
};

MixApi& Mix() {
  static MixApi api;
  return api;
}

// One sound in progress. With a channel the mixer decides when it ends; without one, `start` and
// the clip's length do.
struct Voice {
  // Outlives the source, so check `alive` through it before touching `source`. A null owner marks
  // the voice as finished.
  std::shared_ptr<detail::Life> owner;
  AudioSource* source = nullptr;  // valid while owner->alive
  AudioClip clip;
  bool oneShot = false;
  bool loop = false;
  float volumeScale = 1;
  double start = 0;     // unscaled time the sound began (moved on pause)
  double pausedAt = -1; // >= 0 while paused
  int channel = -1;     // mixer channel, -1 when silent
};

struct Converted {
  AudioClip clip;  // keeps the samples alive
  // The chunk plays straight from this buffer and does not own it, so `Close` frees the two
  // separately.
  Uint8* buf = nullptr;
  Mix_Chunk* chunk = nullptr;
};

struct AudioState {
  bool open = false;
  // Remembers a failed attempt, so later calls to `Open` return at once without repeating the
  // search and the warning.
  bool triedOpen = false;
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  std::vector<Voice> voices;
  // Keyed by the address of the clip's data. The clip held in the entry keeps that address from
  // being reused for another sound.
  std::map<const AudioClip::Data*, Converted> chunks;
  bool listenerPaused = false;
  double listenerPausedAt = 0;
  int plays = 0;
};

AudioState& A() {
  static AudioState s;
  return s;
}

// Unscaled, so slowing or stopping game time does not change when a silent voice ends.
double Now() { return Time::unscaledTime; }

// Converts a clip to the device's format on first use and reuses the result until `Close`. Returns
// null on failure, which is not cached, so the next play tries again.
Mix_Chunk* ChunkFor(const AudioClip& clip) {
  AudioState& s = A();
  auto key = clip.shared().get();
  if (auto it = s.chunks.find(key); it != s.chunks.end()) return it->second.chunk;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.frequency(), s.format, static_cast<Uint8>(s.channels), s.freq) < 0)
    return nullptr;
  int bytes = clip.samples() * static_cast<int>(sizeof(float));
  cvt.len = bytes;
  // SDL converts in place and may need more room on the way: 1000 samples are 4000 bytes, and a
  // `len_mult` of 4 asks for 16000.
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult))));
  if (!cvt.buf) return nullptr;
  std::memcpy(cvt.buf, clip.data().data(), static_cast<size_t>(bytes));
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  Uint32 len = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
  Mix_Chunk* chunk = Mix().QuickLoad_RAW(cvt.buf, len);
  s.chunks[key] = {clip, cvt.buf, chunk};
  return chunk;
}

// Multiplies the source, voice and listener volumes and rounds to the mixer's range of 0 to 128:
// 0.5 * 1 * 0.5 gives 0.25, or 32. Either mute, or a dead owner, gives 0.
int MixVolume(const Voice& v) {
  if (!v.source || !v.owner || !v.owner->alive) return 0;
  const AudioSource& src = *v.source;
  const bool channelMuted = src.music ? AudioListener::musicMuted : AudioListener::effectsMuted;
  float vol = src.mute || channelMuted ? 0 : src.volume * v.volumeScale * AudioListener::volume;
  return std::clamp(static_cast<int>(vol * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}

// A voice without a living owner is finished at once. `Mix_Playing` also counts a paused channel
// as playing, so a paused voice is kept.
bool Finished(const Voice& v) {
  if (!v.owner || !v.owner->alive) return true;
  if (v.channel >= 0) return !Mix().Playing(v.channel);
  if (v.loop) return false;
  // A pause freezes the elapsed time: a voice started at 10 and paused at 10.4 stays at 0.4
  // seconds. Its own pause comes before the listener's.
  double t = (v.pausedAt >= 0 ? v.pausedAt : (A().listenerPaused ? A().listenerPausedAt : Now())) - v.start;
  return t >= v.clip.length();
}

void StopVoice(Voice& v) {
  if (v.channel >= 0) Mix().HaltChannel(v.channel);
  v.channel = -1;
}

void Cleanup() {
  auto& voices = A().voices;
  // Halting comes first, because a channel may still be sounding after its owner died, and
  // dropping the voice would lose track of it. Once the channel is -1, `Finished` goes by the
  // clock, so a voice whose channel ended a little early stays until its length has passed.
  for (auto& v : voices)
    if (Finished(v)) StopVoice(v);
  std::erase_if(voices, [](const Voice& v) { return v.channel < 0 && Finished(v); });
}

class AudioSubsystem : public Subsystem {
 public:
  // The one the runtime holds: every sound asks for it, and looking it up
  // among the runtime's subsystems costs a failed cast per other one.
  static inline AudioSubsystem* live = nullptr;
  AudioSubsystem() { live = this; }
  ~AudioSubsystem() override {
    // A newer instance may have taken over `live`; only its current holder clears it.
    if (live == this) live = nullptr;
  }
  void EndFrame() override {
    Cleanup();
    if (!A().open) return;
    // Sent each frame, so changes to a source, a mute or the listener's volume reach sounds
    // already playing.
    for (auto& v : A().voices)
      if (v.channel >= 0) Mix().Volume(v.channel, MixVolume(v));
  }
  void SceneUnloading(Scene*) override { Cleanup(); }
};

void EnsureSubsystem() {
  if (AudioSubsystem::live) return;
  Runtime& runtime = Runtime::Get();
  // An instance the runtime already holds is adopted rather than doubled. A new one sets `live` in
  // its constructor.
  if (auto* found = runtime.FindSubsystem<AudioSubsystem>()) AudioSubsystem::live = found;
  else runtime.AddSubsystem(std::make_shared<AudioSubsystem>());
}

// Creates a voice and, with an open device, puts it on a channel. An empty clip is ignored and not
// counted.
void StartVoice(AudioSource* src, const AudioClip& clip, bool oneShot, float volumeScale) {
  if (clip.empty()) return;
  EnsureSubsystem();
  AudioState& s = A();
  Voice v;
  v.owner = src->life();
  v.source = src;
  v.clip = clip;
  v.oneShot = oneShot;
  v.loop = !oneShot && src->loop;
  v.volumeScale = volumeScale;
  // During a listener pause the sound is dated to the pause's beginning, as resuming adds the
  // whole gap: paused at 20, started at 23, resumed at 25 gives 20 + 5 = 25.
  v.start = s.listenerPaused ? s.listenerPausedAt : Now();
  // Counted before a channel is sought, so silent plays and those that find no channel count too.
  ++s.plays;
  if (s.open) {
    if (Mix_Chunk* chunk = ChunkFor(clip)) {
      int ch = Mix().PlayChannelTimed(-1, chunk, v.loop ? -1 : 0, -1);
      // An argument of -1 only asks for the number of channels. From 32 it doubles to 64 and then
      // 128, where growth stops.
      if (ch < 0 && Mix().AllocateChannels(-1) < 128) {  // all busy: make room
        Mix().AllocateChannels(Mix().AllocateChannels(-1) * 2);
        ch = Mix().PlayChannelTimed(-1, chunk, v.loop ? -1 : 0, -1);
      }
      v.channel = ch;
      if (ch >= 0) {
        // A channel reused by a new voice belongs to it alone.
        for (auto& o : s.voices)
          if (o.channel == ch) o.channel = -2;
        // Runs before `v` joins the list, so the new voice cannot be removed with the old ones.
        std::erase_if(s.voices, [](const Voice& o) { return o.channel == -2; });
        Mix().Volume(ch, MixVolume(v));
      }
    }
    // With an open device, a sound that got no channel is dropped rather than timed silently.
    if (v.channel < 0) return;
  }
  s.voices.push_back(std::move(v));
}

// Visits the source's voices while their owner lives; `mainOnly` skips one-shots. `f` must not add
// or remove voices, since the loop is walking the list.
template <typename F>
void ForVoices(const AudioSource* src, bool mainOnly, F&& f) {
  for (auto& v : A().voices)
    if (v.source == src && v.owner && v.owner->alive && (!mainOnly || !v.oneShot)) f(v);
}

void StopSource(const AudioSource* src, bool mainOnly) {
  bool stopped = false;
  ForVoices(src, mainOnly, [&](Voice& v) {
    StopVoice(v);
    // Only marked here and erased after the walk, which would otherwise lose its place.
    v.owner.reset();  // marks it finished
    stopped = true;
  });
  // Only this marks voices finished, so with none stopped there is nothing to drop.
  if (stopped) std::erase_if(A().voices, [](const Voice& v) { return !v.owner; });
}

}  // namespace

// ---- AudioSource ---------------------------------------------------------------------

void AudioSource::Awake() {
  EnsureSubsystem();
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  // Replaces the source's main voice but lets its one-shots ring on. `voiced_` spares a source
  // that has not played the walk through all voices.
  if (voiced_) StopSource(this, true);
  voiced_ = true;
  StartVoice(this, clip, false, 1);
}

void AudioSource::Stop() {
  if (voiced_) StopSource(this, true);
}

void AudioSource::Pause() {
  ForVoices(this, true, [](Voice& v) {
    // A second `Pause` keeps the first pause time.
    if (v.pausedAt >= 0) return;
    v.pausedAt = Now();
    if (v.channel >= 0) Mix().Pause(v.channel);
  });
}

void AudioSource::UnPause() {
  ForVoices(this, true, [](Voice& v) {
    if (v.pausedAt < 0) return;
    // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 15,
    // it becomes 13, so 2 seconds still count as played.
    v.start += Now() - v.pausedAt;
    v.pausedAt = -1;
    if (v.channel >= 0) Mix().Resume(v.channel);
  });
}

// Adds a voice without stopping others, so one-shots of the same source can overlap.
void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  voiced_ = true;
  StartVoice(this, c, true, volumeScale);
}

// Speaks for the main voice alone: one-shots and a paused voice do not count, while `voiceCount`
// includes both.
bool AudioSource::isPlaying() const {
  bool playing = false;
  for (auto& v : A().voices)
    if (v.source == this && v.owner && v.owner->alive && !v.oneShot && v.pausedAt < 0 && !Finished(v)) playing = true;
  return playing;
}

int AudioSource::voiceCount() const {
  int n = 0;
  for (auto& v : A().voices)
    if (v.source == this && v.owner && v.owner->alive && !Finished(v)) ++n;
  return n;
}

// Stops one-shots too, unlike `Stop`, so a disabled or destroyed source leaves no sound behind.
void AudioSource::Silence() {
  if (voiced_) StopSource(this, false);
  voiced_ = false;
}
void AudioSource::OnDisable() { Silence(); }
void AudioSource::OnDestroy() { Silence(); }

// ---- listener and device ----------------------------------------------------------------

void AudioListener::SetPause(bool paused) {
  AudioState& s = A();
  if (paused == s.listenerPaused) return;
  s.listenerPaused = paused;
  if (paused) {
    s.listenerPausedAt = Now();
    if (s.open) Mix().Pause(-1);
  } else {
    double gap = Now() - s.listenerPausedAt;
    for (auto& v : s.voices)
      if (v.pausedAt < 0) v.start += gap;
    if (s.open) Mix().Resume(-1);
  }
}

bool AudioListener::pause() { return A().listenerPaused; }

namespace {
// Linux machines without sound hardware or a sound server make ALSA print a
// screenful of errors when asked; look first and say it in one line.
bool SoundOutputLikely() {
#if defined(__linux__)
  // An explicitly chosen driver or server is taken at its word, without looking for a device.
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  // Passing an error code makes the file checks return false instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::path r(run);
    if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec)) return true;
  }
  return false;
#else
  return true;
#endif
}
}  // namespace

// Tries each step in order and falls back to silent play at the first failure. Failures after
// SDL's audio has started shut it down again before returning.
bool Audio::Open() {
  AudioState& s = A();
  if (s.open) return true;
  if (s.triedOpen) return false;
  s.triedOpen = true;
  if (!SoundOutputLikely()) {
    Debug::Log("No sound device found; playing silently");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio device, playing silently: ") + SDL_GetError());
    return false;
  }
  if (std::string why; !Mix().Load(why)) {
    Debug::LogWarning("Sound library could not be loaded, playing silently: " + why);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Debug::LogWarning(std::string("No audio device, playing silently: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // `ChunkFor` converts to the format reported here, not to the one asked for above.
  Mix().QuerySpec(&s.freq, &s.format, &s.channels);
  Mix().AllocateChannels(32);
  s.open = true;
  return true;
}

void Audio::Close() {
  AudioState& s = A();
  if (!s.open) return;
  // Halted before the buffers are freed, because the mixer plays straight from them.
  Mix().HaltChannel(-1);
  // The voices stay in the list and run on silently by the clock.
  for (auto& v : s.voices) v.channel = -1;
  for (auto& [k, c] : s.chunks) {
    if (c.chunk) Mix().FreeChunk(c.chunk);
    SDL_free(c.buf);
  }
  s.chunks.clear();
  Mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  // Lets a later `Open` try the device again.
  s.triedOpen = false;
}

bool Audio::deviceOpen() { return A().open; }
int Audio::playCount() { return A().plays; }

ENG_REGISTER(Engine, "eng", AudioSource, eng::Behaviour) {
  t.Field("volume", &AudioSource::volume).Field("mute", &AudioSource::mute).Field("loop", &AudioSource::loop).Field("music", &AudioSource::music);
}

}  // namespace eng

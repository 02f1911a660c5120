/*
 * Synthesizes a small set of sound effects as float samples and hands them out by name. Each
 * generator fills a buffer from decaying sines, seeded noise or both, then ends in Normalize,
 * which sets the loudness and softens the ends. SoundBank::Get finds the generator in the table
 * from Makers and gives the clip the function itself instead of finished samples. It keeps the
 * clip in a map, so later requests for that name skip the table.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/audio/audioclip.h"
#include "engine/core/debug.h"

namespace eng {

namespace {

// Buffer lengths, sample times, filters and phase steps all derive from this rate, so they must
// share it. Tones have to stay below half of it, 11025 Hz; the highest here are the glass shards,
// at up to 7500 Hz.
constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// Same noise every run, so a sound is the same on every machine.
struct Noise {
  // Must never be zero: shifts and xors of zero give zero again, and the noise would stop. That is
  // why a seed of 0 becomes 1.
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Maps the 32-bit state to the range -1 to 1; the middle value 2147483648 gives 0.
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// The length is cut to whole samples: 0.35 seconds gives 7717.
std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }
float T(size_t i) { return static_cast<float>(i) / kRate; }

// Scales the loudest sample to `peak`, whatever level the layers added up to. An all-zero buffer
// is left alone, which avoids dividing by zero.
void Normalize(std::vector<float>& b, float peak = 0.8f) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : b) v *= peak / m;
  // Short fades at both ends: no clicks.
  size_t fade = std::min<size_t>(b.size() / 4, 64);
  // The first and last samples become exactly 0. The limit of a quarter of the length keeps the
  // two fades from overlapping, and an empty buffer skips the loop, so size() - 1 never wraps.
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

// One-pole low-pass with a cutoff that may change over time.
struct LowPass {
  // The last output, carried from sample to sample, so each filtered signal needs a LowPass of its
  // own.
  float y = 0;
  float Step(float x, float cutoffHz) {
    // The share of the distance to x covered in one step: at 3000 Hz it is about 0.57, and a lower
    // cutoff moves more slowly.
    float a = 1.0f - std::exp(-kTau * cutoffHz / kRate);
    y += a * (x - y);
    return y;
  }
};

std::vector<float> Gunshot() {
  auto b = Buffer(0.35f);
  Noise n(11);
  LowPass lp;
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float crack = n.Next() * std::exp(-t * 40);
    float body = lp.Step(n.Next(), 3000 * std::exp(-t * 8) + 200) * std::exp(-t * 12);
    // The pitch falls from 160 towards 50 Hz, so the phase is summed step by step; multiplying the
    // current frequency by t would bend the pitch wrongly.
    phase += kTau * (50 + 110 * std::exp(-t * 30)) / kRate;
    float thump = std::sin(phase) * std::exp(-t * 18);
    b[i] = 0.6f * crack + 0.9f * body + 0.8f * thump;
  }
  Normalize(b);
  return b;
}

std::vector<float> Bounce() {
  auto b = Buffer(0.18f);
  float phase = 0, phase2 = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    // Slides from 1900 to 1200 Hz; the 0.18 has to match the buffer length.
    float f = 1900 - 700 * (t / 0.18f);
    phase += kTau * f / kRate;
    phase2 += kTau * f * 2.7f / kRate;
    b[i] = (std::sin(phase) + 0.3f * std::sin(phase2)) * std::exp(-t * 22);
  }
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> Explosion() {
  auto b = Buffer(1.4f);
  Noise n(23);
  LowPass lp, lp2;
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    // Rises over the first 10 ms while already decaying: at 5 ms it is 0.5 * exp(-0.016), about
    // 0.49.
    float env = (t < 0.01f ? t / 0.01f : 1.0f) * std::exp(-t * 3.2f);
    float roar = lp.Step(n.Next(), 1800 * std::exp(-t * 2.5f) + 80);
    float crackle = lp2.Step(n.Next(), 5000) * std::exp(-t * 15);
    phase += kTau * (38 + 30 * std::exp(-t * 6)) / kRate;
    b[i] = env * (1.2f * roar + 0.5f * std::sin(phase)) + 0.4f * crackle;
  }
  Normalize(b, 0.9f);
  return b;
}

std::vector<float> GlassBreak() {
  auto b = Buffer(0.7f);
  Noise n(37);
  // Shards: short high rings starting at scattered moments.
  struct Shard {
    float start, freq, decay;
  };
  std::vector<Shard> shards;
  for (int k = 0; k < 18; ++k) {
    // Next() * 0.5 + 0.5 runs from 0 to 1. The first four shards start within 35 ms, the others
    // anywhere in the first 350 ms.
    float start = (n.Next() * 0.5f + 0.5f) * 0.35f * (k < 4 ? 0.1f : 1.0f);
    float freq = 2500 + (n.Next() * 0.5f + 0.5f) * 5000;
    shards.push_back({start, freq, 18 + (n.Next() * 0.5f + 0.5f) * 25});
  }
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float v = n.Next() * 0.5f * std::exp(-t * 30);
    for (auto& s : shards)
      if (t >= s.start) v += 0.25f * std::sin(kTau * s.freq * (t - s.start)) * std::exp(-(t - s.start) * s.decay);
    b[i] = v;
  }
  Normalize(b, 0.7f);
  return b;
}

std::vector<float> WoodBreak() {
  auto b = Buffer(0.45f);
  Noise n(41);
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    float knock = std::sin(kTau * 180 * t) * std::exp(-t * 25);
    // Every draw advances the one generator, so adding, removing or reordering Next() calls
    // changes the sound.
    float splinter = lp.Step(n.Next(), 1400) * std::exp(-t * 9);
    // A few sharp cracks in the first part.
    float crack = (n.Next() > 0.995f && t < 0.25f) ? n.Next() * 2.0f : 0.0f;
    b[i] = knock + 1.3f * splinter + crack;
  }
  Normalize(b, 0.75f);
  return b;
}

std::vector<float> Click() {
  auto b = Buffer(0.04f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    b[i] = std::sin(kTau * 2200 * t) * std::exp(-t * 160) + 0.5f * std::sin(kTau * 900 * t) * std::exp(-t * 90);
  }
  Normalize(b, 0.5f);
  return b;
}

// A soft square-ish tone (odd harmonics), for the jingles.
float Tone(float freq, float t) {
  return std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 3 * freq * t) + 0.12f * std::sin(kTau * 5 * freq * t);
}

std::vector<float> Notes(const std::vector<std::pair<float, float>>& notes, float vibrato) {
  float total = 0;
  for (auto& [f, d] : notes) total += d;
  auto b = Buffer(total + 0.1f);
  float at = 0;
  for (auto& [freq, dur] : notes) {
    size_t s0 = static_cast<size_t>(at * kRate);
    size_t len = static_cast<size_t>((dur + 0.1f) * kRate);
    // Each note rings 0.1 seconds into the next and is mixed in by adding. The second test guards
    // the end, where lengths cut to whole samples may differ.
    for (size_t i = 0; i < len && s0 + i < b.size(); ++i) {
      float t = T(i);
      // Scaled by the note's length, so a long or short note has decayed to about 5% when its time
      // is up. Durations must be above zero.
      float env = std::min(1.0f, t / 0.01f) * std::exp(-t * (3.0f / dur));
      float f = freq * (1 + vibrato * std::sin(kTau * 6 * t));
      b[s0 + i] += 0.5f * env * Tone(f, t);
    }
    at += dur;
  }
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> Win() {
  return Notes({{523.25f, 0.11f}, {659.25f, 0.11f}, {783.99f, 0.11f}, {1046.5f, 0.5f}}, 0);
}

std::vector<float> Lose() {
  return Notes({{392.0f, 0.22f}, {369.99f, 0.22f}, {349.23f, 0.22f}, {329.63f, 0.6f}}, 0.01f);
}

std::vector<float> Whoosh(float seconds, float from, float to, uint32_t seed, float peakAt) {
  auto b = Buffer(seconds);
  Noise n(seed);
  LowPass lo, hi;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i), u = t / seconds;
    float cutoff = from + (to - from) * u;
    float x = n.Next();
    // Subtracting the lower low-pass from the higher leaves a band around the cutoff. Both must
    // get the same x, or the low part would not cancel.
    float band = lo.Step(x, cutoff * 1.5f) - hi.Step(x, cutoff * 0.5f);
    // Rises to 1 at peakAt, then falls to 0 at the end; peakAt must lie strictly between 0 and 1.
    // Rocket's 0.25 puts the peak at 0.225 of its 0.9 seconds.
    float env = u < peakAt ? u / peakAt : (1 - u) / (1 - peakAt);
    b[i] = band * env;
  }
  Normalize(b, 0.6f);
  return b;
}

std::vector<float> Rocket() { return Whoosh(0.9f, 400, 2400, 53, 0.25f); }
std::vector<float> GrenadeThrow() { return Whoosh(0.35f, 600, 1500, 61, 0.5f); }

std::vector<float> GrenadeBounce() {
  auto b = Buffer(0.15f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(i);
    b[i] = (std::sin(kTau * 1250 * t) + 0.6f * std::sin(kTau * 2710 * t) + 0.3f * std::sin(kTau * 4130 * t)) *
           std::exp(-t * 35);
  }
  Normalize(b, 0.55f);
  return b;
}

// Names() returns the names in this order.
const std::vector<std::pair<const char*, std::vector<float> (*)()>>& Makers() {
  static const std::vector<std::pair<const char*, std::vector<float> (*)()>> m = {
      {"gunshot", Gunshot},       {"bounce", Bounce},         {"explosion", Explosion},
      {"glass_break", GlassBreak}, {"wood_break", WoodBreak}, {"click", Click},
      {"win", Win},               {"lose", Lose},             {"rocket", Rocket},
      {"grenade_throw", GrenadeThrow}, {"grenade_bounce", GrenadeBounce},
  };
  return m;
}

}  // namespace

AudioClip SoundBank::Get(const std::string& name) {
  static std::map<std::string, AudioClip> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  for (auto& [n, make] : Makers())
    if (name == n) return made[name] = AudioClip::OnFirstUse(name, make, kRate);
  // An unknown name is not stored, so each request for it warns again and gets a default clip.
  Debug::LogWarning("No sound named " + name);
  return {};
}

std::vector<std::string> SoundBank::Names() {
  std::vector<std::string> out;
  for (auto& [n, make] : Makers()) out.push_back(n);
  return out;
}

}  // namespace eng

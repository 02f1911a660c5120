#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound: mono samples in -1..1 at `frequency` Hz. A shared handle (copies
// play the same sound and compare equal); an empty clip plays nothing.
class AudioClip {
 public:
  AudioClip() = default;
  static AudioClip Create(std::string name, std::vector<float> samples, int frequency);
  // A clip whose samples are made the first time they are needed (played,
  // or its length asked), so start-up pays nothing for sounds never heard.
  static AudioClip OnFirstUse(std::string name, std::function<std::vector<float>()> make, int frequency);
  // Makes such a clip's samples now, at a moment that can afford it, rather
  // than in the frame that first plays it.
  void Prepare() const;

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& name() const;
  int frequency() const;
  int samples() const;
  // No samples to play; a clip still to be made counts as having some, so
  // asking does not make it.
  bool empty() const;
  int channels() const { return 1; }
  float length() const;  // seconds
  const std::vector<float>& data() const;

  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  struct Data;
  const std::shared_ptr<Data>& shared() const { return data_; }

 private:
  std::shared_ptr<Data> data_;
};

// The game's sounds, made in code on first use. Names: "gunshot", "bounce",
// "explosion", "glass_break", "wood_break", "click", "win", "lose",
// "rocket", "grenade_throw", "grenade_bounce". Unknown names give an empty
// clip and a warning.
class SoundBank {
 public:
  static AudioClip Get(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace eng

#pragma once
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

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& name() const;
  int frequency() const;
  int samples() const;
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

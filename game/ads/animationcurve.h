#pragma once
#include <vector>

// A value over time through keys, straight between them and flat beyond the
// ends. Used for the toast's rise profile.
struct AnimationCurve {
  struct Keyframe {
    float time = 0;
    float value = 0;
  };
  std::vector<Keyframe> keys;  // in time order

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

  float Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t > keys[i].time) continue;
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      float span = b.time - a.time;
      return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
    }
    return keys.back().value;
  }
  // Time of the last key (0 without keys).
  float length() const { return keys.empty() ? 0 : keys.back().time; }
};

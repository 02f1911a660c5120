#pragma once
#include <cstdint>

namespace eng {

// Frame timing, written by the frame loop and read by everyone.
struct Time {
  static inline float deltaTime = 0;          // scaled; the fixed step inside FixedUpdate
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 0.3333333f;  // caps catch-up after a stall
  static inline double time = 0;                // scaled seconds since start
  static inline double unscaledTime = 0;
  static inline double realtimeSinceStartup = 0;
  static inline int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;
};

}  // namespace eng

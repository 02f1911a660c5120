#pragma once
#include <string>

#include "engine/core/debug.h"

namespace eng {
class Scene;
}

namespace eng::testing {

// A clean engine with one empty scene, stepped by hand at a fixed frame time.
// Tests build what they need in code, then step frames. Destroying the
// harness drops every object, routine and subsystem again.
class Harness {
 public:
  explicit Harness(float frameSeconds = 1.0f / 60.0f);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void Advance(float seconds);
  Scene* scene() const;
  float frameSeconds() const { return frame_; }
  void SetFrameSeconds(float s) { frame_ = s; }

  LogCapture log;

 private:
  float frame_;
};

}  // namespace eng::testing

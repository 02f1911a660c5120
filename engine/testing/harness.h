#pragma once
#include <string>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/math/vector2.h"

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

  // Input, through the same queue as the desktop window's events: applied
  // at the next frame's input snapshot, in order. Points are screen pixels
  // (origin bottom-left; see Screen). The mouse is pointer -1.
  void PointerDown(Vector2 screen);
  void PointerMove(Vector2 screen);
  void PointerUp(Vector2 screen);
  // Down, one frame, up, one frame.
  void Click(Vector2 screen);
  void KeyDown(Key k);
  void KeyUp(Key k);
  // Down, one frame, up, one frame.
  void PressKey(Key k);
  void TouchDown(int fingerId, Vector2 screen);
  void TouchMove(int fingerId, Vector2 screen);
  void TouchUp(int fingerId, Vector2 screen);

  LogCapture log;

 private:
  float frame_;
};

}  // namespace eng::testing

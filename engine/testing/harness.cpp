/*
 * Drives the engine's global runtime and input state from code. Construction resets both and loads
 * an empty scene, the input calls only post to a queue, and Step runs the frames that consume it.
 * Because that state is global, two harnesses alive at once would reset each other.
 */
#include "engine/testing/harness.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace eng::testing {

namespace {
constexpr int kTestSceneIndex = 1000;
}

Harness::Harness(float frameSeconds) : frame_(frameSeconds) {
  Debug::SetEchoToStderr(false);
  Runtime::Get().Reset();
  Input::Reset();
  SceneManager::RegisterScene(kTestSceneIndex, "Test", [] {});
  Runtime::Get().LoadSceneNow(kTestSceneIndex);
}

Harness::~Harness() {
  Runtime::Get().Reset();
  Input::Reset();
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) Runtime::Get().Frame(frame_);
}

void Harness::Advance(float seconds) {
  // The small allowance stops float noise from adding a frame: if the quotient comes to 6.00001,
  // ceil alone would give 7 frames, with the allowance it gives 6.
  int frames = static_cast<int>(std::ceil(seconds / frame_ - 1e-4));
  Step(frames);
}

void Harness::PointerDown(Vector2 p) { Input::PostMouseButton(0, true, p); }
void Harness::PointerMove(Vector2 p) { Input::PostMouseMove(p); }
void Harness::PointerUp(Vector2 p) { Input::PostMouseButton(0, false, p); }
void Harness::Click(Vector2 p) {
  PointerDown(p);
  Step();
  PointerUp(p);
  Step();
}
void Harness::KeyDown(Key k) { Input::PostKey(k, true); }
void Harness::KeyUp(Key k) { Input::PostKey(k, false); }
void Harness::PressKey(Key k) {
  KeyDown(k);
  Step();
  KeyUp(k);
  Step();
}
void Harness::TouchDown(int id, Vector2 p) { Input::PostTouch(id, TouchPhase::Began, p); }
void Harness::TouchMove(int id, Vector2 p) { Input::PostTouch(id, TouchPhase::Moved, p); }
void Harness::TouchUp(int id, Vector2 p) { Input::PostTouch(id, TouchPhase::Ended, p); }

Scene* Harness::scene() const { return Runtime::Get().activeScene(); }

}  // namespace eng::testing

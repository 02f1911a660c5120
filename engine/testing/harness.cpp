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
  SceneManager::RegisterScene(kTestSceneIndex, "Test", [] {});
  Runtime::Get().LoadSceneNow(kTestSceneIndex);
}

Harness::~Harness() { Runtime::Get().Reset(); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) Runtime::Get().Frame(frame_);
}

void Harness::Advance(float seconds) {
  int frames = static_cast<int>(std::ceil(seconds / frame_ - 1e-4));
  Step(frames);
}

Scene* Harness::scene() const { return Runtime::Get().activeScene(); }

}  // namespace eng::testing

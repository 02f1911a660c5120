/*
 * Checks the frame clock, the fixed-step accumulator, text formatting with log capture, and scene
 * changes. The harness is given a frame length and stepped by hand, so the time values follow from
 * simple arithmetic. Scenes are registered as builder functions, and a queued load is seen only
 * after the frame that carries it out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

class FixedCounter : public Behaviour {
  ENG_COMPONENT(FixedCounter)
 public:
  int fixed = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // During a fixed step deltaTime holds the step length, not the frame length, so 0.02 is
    // expected whatever the frame.
    seenDelta = Time::deltaTime;
  }
};

struct StepCase {
  const char* name;
  float frame;
  float timeScale;
  int frames;
  int expectedFixedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, AccumulatorRunsTheRightNumberOfSteps) {
  auto c = GetParam();
  eng::testing::Harness h(c.frame);
  auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
  Time::timeScale = c.timeScale;
  h.Step(c.frames);
  EXPECT_EQ(counter->fixed, c.expectedFixedSteps);
  // A counter that never ran still has its initial 0 here, as in the paused case.
  if (counter->fixed > 0) {
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
  }
}

// At half speed 21 frames of 0.02 s give 0.21 s of game time, so 10 whole steps. In the stall case
// each frame runs 8 steps; the first frame's 8 come before Start, which leaves 2 * 8 = 16 counted.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(StepCase{"OneSecondOfFrames", 1.0f / 60, 1, 60, 50},
                                           // The first frame steps before Start.
                                           StepCase{"FirstFrameStepsUncounted", 0.02f, 1, 10, 9},
                                           StepCase{"PausedGameNoPhysics", 0.02f, 0, 10, 0},
                                           StepCase{"HalfSpeed", 0.02f, 0.5f, 21, 10},
                                           StepCase{"StallCappedAtEightAFrame", 1.0f, 1, 3, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTest, FrameValuesAndMaximumDelta) {
  eng::testing::Harness h(0.5f);
  h.Step(2);
  EXPECT_EQ(Time::frameCount, 2);
  // The cap limits the delta only: real time below still grows by the full 0.5 s a frame, to 1.0.
  EXPECT_NEAR(Time::unscaledDeltaTime, 0.3333333f, 1e-6);  // capped
  EXPECT_NEAR(Time::realtimeSinceStartup, 1.0, 1e-9);  // headless real time is the frame time
  Time::timeScale = 0;
  h.Step();
  EXPECT_EQ(Time::deltaTime, 0);
  EXPECT_GT(Time::unscaledDeltaTime, 0);
}

TEST(LogText, ValuesFormatAsTheGameReadsThem) {
  EXPECT_EQ(Concat(true, "/", false), "True/False");
  EXPECT_EQ(ToText(0.1f), "0.1");
  EXPECT_EQ(ToText(1.5), "1.5");
  EXPECT_EQ(ToText(3.0f), "3");
  EXPECT_EQ(ToText(-7), "-7");
  EXPECT_EQ(ToText(int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(ToText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Concat("Level ", 3, " stars ", 2.5f), "Level 3 stars 2.5");
  LogCapture cap;
  Debug::SetEchoToStderr(false);
  Debug::LogWarning("careful");
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].type, LogType::Warning);
  EXPECT_EQ(cap.lines()[0].text, "careful");
}

class Keeper : public Behaviour {
  ENG_COMPONENT(Keeper)
 public:
  // The Ref turns false once its object is destroyed, so Awake can hand the slot to a later
  // instance. While the holder lives, further instances leave it alone.
  static inline Ref<Keeper> Instance;
  void Awake() override {
    if (!Instance) Instance = this;
  }
};

TEST(Scenes, LoadReplacesSceneAtEndOfFrameAndKeepsSurvivors) {
  eng::testing::Harness h;
  int built = 0;
  // The builder holds built by reference, so it must not run after this test has returned.
  SceneManager::RegisterScene(0, "Menu", [&] {
    ++built;
    GameObject::Create("menu-root");
  });
  SceneManager::RegisterScene(1, "Level", [] { GameObject::Create("level-root")->AddComponent<Keeper>(); });
  SceneManager::LoadSceneNow(1);
  auto* survivor = GameObject::Create("survivor");
  DontDestroyOnLoad(survivor);
  Ref<Keeper> first = Keeper::Instance;
  ASSERT_TRUE(first);

  SceneManager::LoadScene(0);
  EXPECT_NE(GameObject::Find("level-root"), nullptr);  // not before the frame ends
  h.Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(GameObject::Find("level-root"), nullptr);
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
  EXPECT_NE(GameObject::Find("survivor"), nullptr);
  EXPECT_FALSE(Keeper::Instance);  // destroyed with its scene: the next visit's instance takes over

  SceneManager::LoadScene(1);
  h.Step();
  EXPECT_TRUE(Keeper::Instance);
  EXPECT_NE(Keeper::Instance.get(), first.get());

  SceneManager::LoadScene(7);  // not in the build: an error line, nothing else
  h.Step();
  EXPECT_TRUE(h.log.Contains("not in the build"));
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

}  // namespace

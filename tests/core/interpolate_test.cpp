/*
 * Steps time-based processes by hand through a process manager and checks the values they write to
 * colours, sprites, groups and transforms. A test sets up a process with its target, launches it,
 * then feeds fixed time steps, so the value after each pass can be worked out on paper. Three
 * rules recur: the final value is written exactly and not merely approached, a finished process
 * leaves the manager in the same pass, and a process whose target has been destroyed is cancelled
 * without calling its completion callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/pool/memorypool.h"
#include "core/process/interpolateprocess.h"
#include "core/process/linearinterpolateprocess.h"
#include "core/process/processmanager.h"
#include "core/process/spritefadeprocess.h"
#include "core/process/tranforminterpolateprocess.h"
#include "core/process/vector3interpolateprocess.h"
#include "engine/core/gameobject.h"
#include "engine/render/spriterenderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvasgroup.h"

namespace {

using namespace Tavoro::Core::Runtime::Process;
using Tavoro::Core::Runtime::Pool::MemoryPool;

// A colour target that remembers every colour written to it.
struct Swatch {
  eng::Color color{0.2f, 0.4f, 0.6f, 1};
  std::vector<eng::Color> written;
  // Both lambdas capture this, so the swatch must outlive the target and any process that holds
  // it, and must not be moved meanwhile.
  ColorTarget Target() {
    return ColorTarget([this] { return color; },
                       [this](eng::Color c) {
                         color = c;
                         written.push_back(c);
                       });
  }
};

// Gives the manager equal steps, so the time covered is dt times passes: 0.25 and 4 make one
// second.
void Pass(ProcessManager& m, float dt, int passes) {
  for (int i = 0; i < passes; ++i) m.UpdateProcesses(dt);
}

TEST(FadeProcessTest, FadeInTakesAlphaFromOneToExactlyZeroKeepingTheTint) {
  Swatch s;
  ProcessManager m;
  m.LaunchProcess(std::make_shared<FadeInProcess>(1.0f, s.Target()));
  Pass(m, 0.25f, 4);
  ASSERT_EQ(s.written.size(), 4u);  // three steps, then the end value
  // One second in quarter steps writes 0.75, 0.5 and 0.25, then the end value. The last alpha is
  // compared with plain equality because it must be exactly 0, with no rounding left over.
  EXPECT_FLOAT_EQ(s.written[0].a, 0.75f);
  EXPECT_FLOAT_EQ(s.written[2].a, 0.25f);
  EXPECT_EQ(s.written.back().a, 0.0f);
  EXPECT_FLOAT_EQ(s.written.back().r, 0.2f);
  EXPECT_TRUE(m.Processes().empty());
}

TEST(FadeProcessTest, ConstructorsPickStartAndEndAlpha) {
  struct Case {
    const char* name;
    std::shared_ptr<InterpolateProcess> p;
    float start, end;
  };
  Swatch s;
  // An alpha of 0.4 differs from both 0 and 1, so a start taken from the current colour can't be
  // confused with a default one.
  s.color.a = 0.4f;
  auto g = s.Target();
  // The type of the third argument decides its meaning. A bool says whether to start from the
  // current alpha, a single float is the end alpha, and two floats are start and end. Passing an
  // int or a double here could pick another overload or fail to compile, so keep the f suffix.
  const Case cases[] = {
      {"in", std::make_shared<FadeInProcess>(1.0f, g), 1, 0},
      {"in current", std::make_shared<FadeInProcess>(1.0f, g, true), 0.4f, 0},
      {"in not current", std::make_shared<FadeInProcess>(1.0f, g, false), 1, 0},
      {"in end", std::make_shared<FadeInProcess>(1.0f, g, 0.3f), 1, 0.3f},
      {"in start end", std::make_shared<FadeInProcess>(1.0f, g, 0.9f, 0.1f), 0.9f, 0.1f},
      {"in end current", std::make_shared<FadeInProcess>(1.0f, g, 0.2f, true), 0.4f, 0.2f},
      {"out", std::make_shared<FadeOutProcess>(1.0f, g), 0, 1},
      {"out current", std::make_shared<FadeOutProcess>(1.0f, g, true), 0.4f, 1},
      {"out end", std::make_shared<FadeOutProcess>(1.0f, g, 0.5f), 0, 0.5f},
      {"out end not current", std::make_shared<FadeOutProcess>(1.0f, g, 0.5f, false), 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(c.p->StartValue(), c.start);
    EXPECT_FLOAT_EQ(c.p->EndValue(), c.end);
  }
}

TEST(FadeProcessTest, WorksOnEngineRenderersAndGroups) {
  eng::testing::Harness h;
  auto* go = eng::GameObject::Create("Faded");
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  auto* group = go->AddComponent<eng::CanvasGroup>();
  sprite->color = eng::Color::red();
  ProcessManager m;
  m.LaunchProcess(std::make_shared<FadeInProcess>(0.5f, sprite));
  m.LaunchProcess(std::make_shared<FadeInProcess>(0.5f, group, 0.25f));
  Pass(m, 0.5f, 1);
  // One pass covers the whole duration, so both land on their end value at once. The sprite keeps
  // its red and loses only alpha, while the group stops at the 0.25 it was given.
  EXPECT_EQ(sprite->color, eng::Color::red().WithAlpha(0));
  EXPECT_EQ(group->alpha, 0.25f);
}

// ---- delayed vector interpolation ----------------------------------------------

TEST(Vector3InterpolateProcessTest, DelayThenStepsThenExactEndThenCompletion) {
  ProcessManager m;
  auto p = std::make_shared<Vector3InterpolateProcess>();
  std::vector<float> events;  // x of every applied value; -1 marks completion
  struct Recording : Vector3InterpolateProcess {
    std::vector<float>* out;
    void TimeUpdated() override {
      // The base call comes first because it brings curVector3 up to date; recording before it
      // would log the value of the previous step.
      Vector3InterpolateProcess::TimeUpdated();
      out->push_back(curVector3.x);
    }
  };
  auto r = std::make_shared<Recording>();
  r->out = &events;
  r->SetInfo({0, 0, 0}, {4, 0, 0}, 1.0f, 0.5f, nullptr, [&] { events.push_back(-1); });
  m.LaunchProcess(r);
  Pass(m, 0.25f, 2);  // the second update ends the delay; nothing applied
  EXPECT_TRUE(events.empty());
  Pass(m, 0.25f, 3);  // t = 0.25, 0.5, 0.75
  EXPECT_EQ(events, (std::vector<float>{1, 2, 3}));
  Pass(m, 0.25f, 1);  // t = 1.0: terminates, end value, then completion
  // The 4 ahead of the -1 fixes the order: the end value is applied before the completion callback
  // runs, so a callback can rely on the target being in place.
  EXPECT_EQ(events, (std::vector<float>{1, 2, 3, 4, -1}));
  EXPECT_TRUE(m.Processes().empty());
}

TEST(Vector3InterpolateProcessTest, NoDelayPhaseForZeroOrNegativeDelay) {
  for (float delay : {0.0f, -1.0f}) {
    SCOPED_TRACE(delay);
    ProcessManager m;
    auto p = std::make_shared<Vector3InterpolateProcess>();
    p->SetInfo({0, 0, 0}, {10, 0, 0}, 1.0f, delay);
    m.LaunchProcess(p);
    m.UpdateProcesses(0.5f);
    // Half of the one second duration gives half of 10. If a zero or negative delay still used up
    // the first update, x would be 0 here.
    EXPECT_FLOAT_EQ(p->CurVector3().x, 5);
  }
}

TEST(Vector3InterpolateProcessTest, OvershootingCurveGoesPastTargetThenLandsOnIt) {
  eng::testing::Harness h;
  auto* t = eng::GameObject::Create("Mover")->transform();
  ProcessManager m;
  auto p = std::make_shared<TransformInterpolateProcess>();
  // At 0.8 the curve yields 1.2, so x is 2 * 1.2 = 2.4, beyond the target of 2. The progress must
  // not be clamped after the curve. The second pass goes past the full duration and must write
  // exactly 2.
  auto backOut = [](float u) { return u < 1 ? u * 1.5f : 1.0f; };
  p->SetInfo(t, {0, 0, 0}, {2, 0, 0}, 1.0f, true, 0, backOut);
  m.LaunchProcess(p);
  Pass(m, 0.8f, 1);
  EXPECT_FLOAT_EQ(t->position().x, 2.4f);
  Pass(m, 0.8f, 1);
  EXPECT_EQ(t->position().x, 2.0f);
}

TEST(Vector3InterpolateProcessTest, LocalOrWorldTargetAndScaleCancelsWithoutItsTransform) {
  eng::testing::Harness h;
  auto* parent = eng::GameObject::Create("Parent")->transform();
  parent->SetPosition({10, 0, 0});
  auto* child = eng::GameObject::Create("Child", parent)->transform();
  ProcessManager m;
  auto local = std::make_shared<TransformInterpolateProcess>();
  // The false selects local space. The child moves to local y 2 while its world x stays at the
  // parent's 10; written as a world position, x would have become 0.
  local->SetInfo(child, {0, 0, 0}, {0, 4, 0}, 1.0f, false);
  auto scale = std::make_shared<TransformScaleProcess>();
  bool completed = false;
  scale->SetInfo(child, {1, 1, 1}, {3, 3, 3}, 1.0f, 0, nullptr, [&] { completed = true; });
  m.LaunchProcess(local);
  m.LaunchProcess(scale);
  Pass(m, 0.5f, 1);
  EXPECT_FLOAT_EQ(child->localPosition().y, 2);
  EXPECT_FLOAT_EQ(child->position().x, 10);
  EXPECT_FLOAT_EQ(child->localScale().x, 2);
  // Both processes are only halfway, so the manager still holds them when the transform
  // disappears. The next pass has to notice this before it writes to the target.
  eng::DestroyImmediate(child->gameObject());
  Pass(m, 0.25f, 1);
  EXPECT_EQ(scale->State(), ProcessState::CANCELLED);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(h.log.Contains("count down Cancel"));
}

// ---- sprite fade ------------------------------------------------------------

TEST(SpriteFadeProcessTest, FadesToWhiteWithNewAlphaAndCancelsWhenRendererIsGone) {
  eng::testing::Harness h;
  auto* go = eng::GameObject::Create("Sprite");
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  sprite->color = eng::Color::red();
  ProcessManager m;
  auto fade = std::make_shared<SpriteFadeProcess>();
  bool completed = false;
  fade->SetInfo(sprite, 0.0f, 1.0f, 0.0f, [&] { completed = true; });
  m.LaunchProcess(fade);
  Pass(m, 0.25f, 1);
  // This fade writes white with the new alpha and drops the red tint, unlike the fade processes
  // above, which keep the colour.
  EXPECT_EQ(sprite->color, eng::Color::white().WithAlpha(0.75f));
  eng::DestroyImmediate(go);
  Pass(m, 0.25f, 1);
  EXPECT_EQ(fade->State(), ProcessState::CANCELLED);
  EXPECT_TRUE(m.Processes().empty());
  EXPECT_FALSE(completed);
}

TEST(SpriteFadeProcessTest, PooledFadeIsReusedWithoutOldFollowers) {
  Swatch s;
  MemoryPool<SpriteFadeProcess> pool(1);
  ProcessManager m;
  auto first = pool.Get();
  first->SetInfo(s.Target(), 0.0f, 0.5f, 0.0f);
  // The follower is there to prove that a recycled process forgets it. A leftover one would
  // otherwise still hang on the next, unrelated fade.
  first->Attach(std::make_shared<TimedProcess>(1));
  m.LaunchProcess(first);
  Pass(m, 0.5f, 1);
  EXPECT_EQ(s.color.a, 0.0f);
  pool.Free(first);
  auto again = pool.Get();
  // The pool hands back the very object just freed, so the zero time and the empty follower list
  // below come from clearing it and not from a new instance.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->T(), 0);
  again->SetInfo(s.Target(), 1.0f, 0.5f, 0.0f);
  EXPECT_TRUE(again->Attached().empty());
}

// ---- speed-driven movers ------------------------------------------------------

TEST(TransformMoveXProcessTest, SlidesInStepsAndLandsOnTheEndWithPinnedYAndZ) {
  eng::testing::Harness h;
  auto* t = eng::GameObject::Create("Slider")->transform();
  t->SetPosition({0, 3, 7});
  ProcessManager m;
  // From 0 to 5 at speed 10, a 0.1 s step moves one unit, giving x values of 1 to 5.
  auto p = std::make_shared<TransformMoveXProcess>(t, 0, 5, 10);
  std::vector<float> xs;
  m.LaunchProcess(p);
  for (int i = 0; i < 5; ++i) {
    m.UpdateProcesses(0.1f);
    xs.push_back(t->position().x);
  }
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(xs[static_cast<size_t>(i)], static_cast<float>(i + 1), 1e-5f);
  // Arriving at about 5 does not finish the process. It takes a sixth pass, which also puts x on
  // exactly 5 and removes the process.
  EXPECT_EQ(p->State(), ProcessState::STARTED);
  t->SetPosition({t->position().x, 99, 99});  // the mover pins y and z back
  m.UpdateProcesses(0.1f);
  EXPECT_EQ(t->position(), (eng::Vector3{5, 3, 7}));
  EXPECT_TRUE(m.Processes().empty());
}

TEST(TransformMoveXProcessTest, SetInfoTurnsTheSpeedTowardsTheEnd) {
  eng::testing::Harness h;
  auto* t = eng::GameObject::Create("Slider")->transform();
  TransformMoveXProcess p(t, 0, 5, 10);
  p.SetInfo(5, 0);
  // The speed was given as a positive 10. SetInfo keeps its size and sets the sign from the
  // direction of travel.
  EXPECT_EQ(p.Speed(), -10);
  p.SetInfo(0, 5);
  EXPECT_EQ(p.Speed(), 10);
  t->SetPosition({2.5f, 0, 0});
  p.Reset();
  // Reset picks up the transform's present x, not the start passed to the constructor.
  EXPECT_EQ(p.Current(), 2.5f);
}

TEST(LinearInterpolateProcessTest, SubscribersHearTheExactEndLast) {
  ProcessManager m;
  auto p = std::make_shared<LinearInterpolateProcess>(0.0f, 1.0f, 3.0f, 0.1f);
  std::vector<float> heard;
  p->TimeUpdateCallback.Subscribe([&](float v) { heard.push_back(v); });
  m.LaunchProcess(p);
  Pass(m, 0.1f, 6);
  ASSERT_FALSE(heard.empty());
  // How many values are heard is left open; what counts is that the last one is exactly the end
  // and that six passes are enough.
  EXPECT_EQ(heard.back(), 1.0f);
  EXPECT_TRUE(m.Processes().empty());
}

TEST(TranformInterpolateProcessTest, ReachesEndAtSpeedAndZeroLengthEndsAtOnce) {
  eng::testing::Harness h;
  auto* t = eng::GameObject::Create("Traveller")->transform();
  ProcessManager m;
  auto p = std::make_shared<TranformInterpolateProcess>();
  p->SetInfo(t, {0, 0, 0}, {0, 4, 0}, 2);
  m.LaunchProcess(p);
  Pass(m, 1, 1);
  EXPECT_FLOAT_EQ(t->position().y, 2);
  // Four units at speed 2 take two seconds. The passes add up to 2.5, and the surplus must not
  // carry y beyond 4.
  Pass(m, 1.5f, 1);
  EXPECT_EQ(t->position().y, 4);
  EXPECT_TRUE(m.Processes().empty());

  auto still = std::make_shared<TranformInterpolateProcess>();
  // With equal start and end there is no distance to cover, so the first pass must place the
  // transform and finish, even though no travel time can be derived.
  still->SetInfo(t, {1, 1, 0}, {1, 1, 0}, 2);
  m.LaunchProcess(still);
  Pass(m, 0.1f, 1);
  EXPECT_EQ(t->position(), (eng::Vector3{1, 1, 0}));
  EXPECT_TRUE(m.Processes().empty());
}

}  // namespace

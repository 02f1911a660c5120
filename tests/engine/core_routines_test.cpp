/*
 * Drives coroutines, timed calls by name, messages, reflection and text resources through a small
 * engine that a harness moves on frame by frame. The fixture gives one object one component; the
 * tests start work on it, step frames, and compare counters, text or the shared event list with
 * the expected outcome. Routines write through references to locals of the test, so they must not
 * be resumed once the test body has returned. Calls by name depend on the registration blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

std::vector<std::string> events;

class Runner : public Behaviour {
  ENG_COMPONENT(Runner)
 public:
  int ticks = 0;
  std::string lastText;
  void Update() override { events.push_back("Update"); }
  void LateUpdate() override { events.push_back("LateUpdate"); }
  void Tick() { ++ticks; }
  void Say(const std::string& text) { lastText = text; }
};

}  // namespace

// Invoke, SendMessage and the registry find these members by the strings given here. Update must
// stay off the list, because MessagesReachOnlyRegisteredMethods expects a message of that name to
// find no receiver.
ENG_REGISTER(EngineTests, "Tests", Runner, eng::Behaviour) {
  t.Field("ticks", &Runner::ticks).Method("Tick", &Runner::Tick).Method("Say", &Runner::Say);
}

namespace {

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    go = GameObject::Create("runner");
    runner = go->AddComponent<Runner>();
  }
  eng::testing::Harness h{0.1f};  // ten frames a second keeps the arithmetic readable
  GameObject* go = nullptr;
  Runner* runner = nullptr;
};

Routine WaitScaled(float s, double& resumedAt) {
  co_await WaitForSeconds{s};
  resumedAt = Time::time;
}

Routine WaitReal(float s, double& resumedAt) {
  co_await WaitForSecondsRealtime{s};
  resumedAt = Time::realtimeSinceStartup;
}

// Both waits start at time 0. Ten frames of 0.1 s make 1 s of real time but, at scale 0.5, only
// 0.5 s of game time, so scaled still holds its -1. Ten more frames bring game time to 1.0, where
// that wait ends.
TEST_F(Routines, ScaledWaitFollowsTimeScaleRealtimeDoesNot) {
  double scaled = -1, real = -1;
  Time::timeScale = 0.5f;
  runner->StartCoroutine(WaitScaled(1.0f, scaled));
  runner->StartCoroutine(WaitReal(1.0f, real));
  h.Step(10);  // 1 s real, 0.5 s scaled
  EXPECT_LT(scaled, 0);
  EXPECT_NEAR(real, 1.0, 1e-6);
  h.Step(10);
  EXPECT_NEAR(scaled, 1.0, 1e-6);
}

Routine EndOfFrameProbe() {
  co_await EndOfFrame{};
  events.push_back("EndOfFrame");
  co_await NextFrame{};
  events.push_back("NextFrame");
}

// StartCoroutine runs the probe at once up to its first wait. The first frame resumes it after
// LateUpdate, the second between Update and LateUpdate, which gives the six entries in this order.
TEST_F(Routines, EndOfFrameRunsAfterLateUpdateNextFrameAfterUpdate) {
  h.Step();  // runner started
  events.clear();
  runner->StartCoroutine(EndOfFrameProbe());
  h.Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Update", "LateUpdate", "EndOfFrame", "Update", "NextFrame",
                                              "LateUpdate"}));
}

// Counts once when started and once per resume: three frames leave n at 4.
Routine Counting(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame{};
  }
}

TEST_F(Routines, DeactivationAndDestructionStopRoutinesForGood) {
  int n = 0;
  runner->StartCoroutine(Counting(n));
  h.Step(3);
  int before = n;
  go->SetActive(false);
  h.Step(3);
  EXPECT_EQ(n, before);
  go->SetActive(true);  // reactivation does not revive it
  h.Step(3);
  EXPECT_EQ(n, before);

  int m = 0;
  runner->StartCoroutine(Counting(m));
  Destroy(go);  // takes effect at the end of this frame, after one more resume
  h.Step(3);
  // One count from the start and one from the resume in the frame that ends with the destruction;
  // the other two frames add nothing.
  EXPECT_EQ(m, 2);
}

TEST_F(Routines, StopOneKeepsOthers) {
  int a = 0, b = 0;
  Coroutine ca = runner->StartCoroutine(Counting(a));
  runner->StartCoroutine(Counting(b));
  h.Step(2);
  runner->StopCoroutine(ca);
  EXPECT_FALSE(ca.IsRunning());
  h.Step(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await WaitForSeconds{0.3f};
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent resumed");
}

// The child starts inside the parent's await, so both start lines are there before a frame has
// run. Its 0.3 s take three frames of 0.1 s, and the parent goes on only after the child has
// finished.
TEST_F(Routines, AwaitingAnotherRoutine) {
  std::vector<std::string> log;
  runner->StartCoroutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  h.Advance(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent resumed"}));
}

// The stop arrives while the body is running and cannot interrupt it. It takes hold at the
// co_await, so the second increment is not reached.
Routine StopsItself(Behaviour* self, int& n) {
  ++n;
  self->StopAllCoroutines();
  co_await NextFrame{};
  ++n;
}

TEST_F(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
  int n = 0;
  runner->StartCoroutine(StopsItself(runner, n));
  h.Step(3);
  EXPECT_EQ(n, 1);
}

// The body does not run even to its first wait, or n would be 1. The caller still gets a handle,
// which reports that nothing is running.
TEST_F(Routines, StartingOnInactiveObjectIsRefused) {
  go->SetActive(false);
  int n = 0;
  Coroutine c = runner->StartCoroutine(Counting(n));
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(h.log.Contains("inactive"));
}

// ---- invocation by name -----------------------------------------------------------

struct InvokeCase {
  const char* name;
  // Times are in seconds. A negative repeat selects a single Invoke, anything else
  // InvokeRepeating.
  float delay, repeat, seconds;
  int expectedTicks;
};

class Invocation : public Routines, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(Invocation, TicksAtTheRightTimes) {
  auto c = GetParam();
  if (c.repeat < 0) runner->Invoke("Tick", c.delay);
  else runner->InvokeRepeating("Tick", c.delay, c.repeat);
  h.Advance(c.seconds);
  EXPECT_EQ(runner->ticks, c.expectedTicks);
}

// A call due exactly at the end of the span counts: delay 0.5 after 0.5 s gives 1 tick. With delay
// 0 and repeat 1, a span of 3.05 s covers the calls at 0, 1, 2 and 3, so 4 ticks.
INSTANTIATE_TEST_SUITE_P(Table, Invocation,
                         ::testing::Values(InvokeCase{"OnceNotYet", 0.5f, -1, 0.4f, 0},
                                           InvokeCase{"OnceOnTime", 0.5f, -1, 0.5f, 1},
                                           InvokeCase{"OnceOnly", 0.5f, -1, 3.0f, 1},
                                           InvokeCase{"RepeatingFirstCallAtOnce", 0.0f, 1.0f, 0.1f, 1},
                                           InvokeCase{"RepeatingAt0And1And2And3", 0.0f, 1.0f, 3.05f, 4},
                                           InvokeCase{"RepeatingAfterADelay", 2.0f, 0.5f, 3.0f, 3}),  // 2, 2.5, 3
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, CancelInvokeAndUnknownMethod) {
  runner->InvokeRepeating("Tick", 0, 0.2f);
  h.Step();
  EXPECT_TRUE(runner->IsInvoking("Tick"));
  runner->CancelInvoke("Tick");
  int at = runner->ticks;
  h.Advance(1);
  EXPECT_EQ(runner->ticks, at);
  runner->Invoke("NoSuchMethod", 0);
  h.Step();
  EXPECT_TRUE(h.log.Contains("NoSuchMethod"));
}

// ---- messages ----------------------------------------------------------------------

TEST_F(Routines, MessagesReachOnlyRegisteredMethods) {
  go->SendMessage("Say", "hello");
  EXPECT_EQ(runner->lastText, "hello");
  go->SendMessage("Tick");
  EXPECT_EQ(runner->ticks, 1);
  h.log.Clear();
  go->SendMessage("Update");  // exists in C++ but was never registered
  EXPECT_EQ(h.log.Count("has no receiver"), 1);
  auto* child = GameObject::Create("child", go->transform());
  auto* r2 = child->AddComponent<Runner>();
  go->BroadcastMessage("Tick");
  EXPECT_EQ(runner->ticks, 2);
  EXPECT_EQ(r2->ticks, 1);
}

}  // namespace

namespace {
// Hears "Blast" and removes its target (or itself) on the spot.
class Blaster : public Behaviour {
  ENG_COMPONENT(Blaster)
 public:
  static inline std::vector<std::string> heard;
  // While this is empty, Blast removes its own object instead.
  Ref<GameObject> target;
  void Blast() {
    // The name is noted first, because the next line can destroy the object it is read from.
    heard.push_back(gameObject()->name());
    DestroyImmediate(target ? target.get() : gameObject());
  }
};
}  // namespace

ENG_REGISTER(EngineTests, "Tests", Blaster, eng::Behaviour) { t.Method("Blast", &Blaster::Blast); }

namespace {

// The object first hears the message and goes together with its grandchild, which therefore stays
// silent. Then second hears it and removes third before its turn. Only second is left, so
// childCount is 1.
TEST_F(Routines, BroadcastGoesOnWhenReceiversDestroyThemselvesOrSiblings) {
  Blaster::heard.clear();
  auto* root = GameObject::Create("root");
  auto* first = GameObject::Create("first", root->transform());
  auto* second = GameObject::Create("second", root->transform());
  auto* third = GameObject::Create("third", root->transform());
  GameObject::Create("grandchild", first->transform())->AddComponent<Blaster>();
  first->AddComponent<Blaster>();  // itself, with its child, before the child hears
  second->AddComponent<Blaster>()->target = third;  // a later sibling
  third->AddComponent<Blaster>();
  Ref<GameObject> rootAlive(root);
  root->BroadcastMessage("Blast");
  EXPECT_EQ(Blaster::heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(rootAlive);
  EXPECT_EQ(root->transform()->childCount(), 1);

  // The root itself goes first: nothing below hears any more.
  Blaster::heard.clear();
  root->AddComponent<Blaster>();
  root->BroadcastMessage("Blast");
  EXPECT_EQ(Blaster::heard, (std::vector<std::string>{"root"}));
  EXPECT_FALSE(rootAlive);
}

// ---- reflection ----------------------------------------------------------------------

TEST_F(Routines, ReflectionFindsTypesFieldsAndModules) {
  auto& reg = TypeRegistry::Get();
  const TypeInfo* t = reg.Find("Tests.Runner");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, reg.Find("Runner"));
  EXPECT_EQ(t, reg.TypeOf(runner));
  EXPECT_EQ(t->assemblyQualifiedName(), "Tests.Runner, EngineTests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_TRUE(reg.SetField(runner, "ticks", Value(int32_t{41})));
  EXPECT_EQ(runner->ticks, 41);
  EXPECT_EQ(std::get<int32_t>(*reg.GetField(runner, "ticks")), 41);
  EXPECT_FALSE(reg.SetField(runner, "ticks", Value(std::string("x"))));
  EXPECT_FALSE(reg.GetField(runner, "missing").has_value());
  EXPECT_TRUE(reg.Invoke(runner, "Tick"));
  EXPECT_EQ(runner->ticks, 42);
  EXPECT_EQ(reg.Find("Nope.Nothing"), nullptr);
}

// ---- resources -------------------------------------------------------------------------

TEST(ResourcesPaths, ClimbingOrAbsolutePathsAreRefused) {
  eng::testing::Harness h;
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"Toast", true},       {"CrazyBoxDemo/CrazyBoxCanvas", true}, {"../etc/passwd", false},
               {"/etc/passwd", false}, {"a/../../b", false},                 {"levels/..", false},
               {"", false},            {"a\\..\\b", false}};
  for (auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
  Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt").has_value());
  EXPECT_TRUE(h.log.Contains("refused path"));
  Resources::RegisterText("Greeting", "hi");
  EXPECT_EQ(Resources::LoadText("Greeting").value_or(""), "hi");
}

}  // namespace

// Input actions: edges once per press for readers on either side of the
// snapshot, mouse and touch merged into one pointer, key bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/input/input.h"
#include "engine/input/playerinput.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

// Records the "Mouse" action's edges, both from FixedUpdate (which runs
// before the frame's input snapshot) and from Update (after it).
class EdgeReader : public Behaviour {
  ENG_COMPONENT(EdgeReader)
 public:
  InputAction mouse;
  std::vector<int64_t> earlyPressed, earlyReleased, latePressed, lateReleased;
  void Awake() override { mouse = GetComponent<PlayerInput>()->actions().FindAction("Mouse"); }
  void FixedUpdate() override {
    if (mouse.WasPressedThisFrame()) earlyPressed.push_back(Time::frameCount);
    if (mouse.WasReleasedThisFrame()) earlyReleased.push_back(Time::frameCount);
  }
  void Update() override {
    if (mouse.WasPressedThisFrame()) latePressed.push_back(Time::frameCount);
    if (mouse.WasReleasedThisFrame()) lateReleased.push_back(Time::frameCount);
  }
};

struct Rig {
  eng::testing::Harness h{0.02f};  // one fixed step per frame
  EdgeReader* reader;
  Rig() {
    auto* go = GameObject::Create("Input");
    go->AddComponent<PlayerInput>();
    reader = go->AddComponent<EdgeReader>();
    h.Step();  // start everything
  }
};

using Frames = std::vector<int64_t>;

}  // namespace

TEST(InputActions, EdgesSeenOnceBeforeAndAfterTheSnapshot) {
  Rig r;
  int64_t down = Time::frameCount + 1;
  r.h.PointerDown({100, 100});
  r.h.Step(5);
  r.h.PointerUp({100, 100});
  int64_t up = Time::frameCount + 1;
  r.h.Step(5);
  EXPECT_EQ(r.reader->latePressed, Frames{down});
  EXPECT_EQ(r.reader->lateReleased, Frames{up});
  // The early reader sees the same edges exactly once, one frame later.
  EXPECT_EQ(r.reader->earlyPressed, Frames{down + 1});
  EXPECT_EQ(r.reader->earlyReleased, Frames{up + 1});
}

TEST(InputActions, TapBetweenTwoSnapshotsGivesBothEdgesInOneFrame) {
  Rig r;
  InputAction mouse = r.reader->mouse;
  r.h.PointerDown({10, 10});
  r.h.PointerUp({10, 10});
  r.h.Step();
  int64_t f = Time::frameCount;
  EXPECT_FALSE(mouse.IsPressed());
  r.h.Step(3);
  EXPECT_EQ(r.reader->latePressed, Frames{f});
  EXPECT_EQ(r.reader->lateReleased, Frames{f});
  EXPECT_EQ(r.reader->earlyPressed, Frames{f + 1});
  EXPECT_EQ(r.reader->earlyReleased, Frames{f + 1});
}

namespace {
// One step of a pointer scenario: events posted, then one frame.
struct Ev {
  enum Kind { MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, Frame } kind;
  int finger = 0;
  Vector2 pos{};
};
struct PointerCase {
  const char* name;
  bool multiTouch;
  std::vector<Ev> events;
  // Two characters per frame: the edge ('.' none, 'P' pressed, 'R' released,
  // 'B' both) and whether the button is held ('h') or not ('-').
  std::string expected;
};

std::string RunPointerCase(const PointerCase& c) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Input");
  auto* pi = go->AddComponent<PlayerInput>();
  Input::multiTouchEnabled = c.multiTouch;
  h.Step();
  InputAction mouse = pi->actions()["Mouse"];
  std::string out;
  for (const Ev& e : c.events) {
    switch (e.kind) {
      case Ev::MouseDown: h.PointerDown(e.pos); break;
      case Ev::MouseUp: h.PointerUp(e.pos); break;
      case Ev::TouchDown: h.TouchDown(e.finger, e.pos); break;
      case Ev::TouchMove: h.TouchMove(e.finger, e.pos); break;
      case Ev::TouchUp: h.TouchUp(e.finger, e.pos); break;
      case Ev::Frame: {
        h.Step();
        bool p = mouse.WasPressedThisFrame(), rel = mouse.WasReleasedThisFrame();
        out += p && rel ? 'B' : p ? 'P' : rel ? 'R' : '.';
        out += mouse.IsPressed() ? 'h' : '-';
        break;
      }
    }
  }
  return out;
}

const Ev F{Ev::Frame};
}  // namespace

TEST(InputActions, MouseAndTouchShareOnePath) {
  const PointerCase cases[] = {
      {"mouse click", false, {{Ev::MouseDown}, F, F, {Ev::MouseUp}, F, F}, "Ph.hR-.-"},
      {"touch tap", false, {{Ev::TouchDown, 3}, F, {Ev::TouchUp, 3}, F}, "PhR-"},
      // A phone reports a touch and the mouse events it synthesises from it:
      // one press, released when the last of them lets go.
      {"touch with synthesised mouse", false,
       {{Ev::TouchDown, 1}, {Ev::MouseDown}, F, {Ev::TouchUp, 1}, F, {Ev::MouseUp}, F, F},
       "Ph.hR-.-"},
      {"mouse held, touch comes and goes", false,
       {{Ev::MouseDown}, F, {Ev::TouchDown, 1}, F, {Ev::TouchUp, 1}, F, {Ev::MouseUp}, F},
       "Ph.h.hR-"},
      {"second finger ignored in single-touch mode", false,
       {{Ev::TouchDown, 1}, F, {Ev::TouchDown, 2}, F, {Ev::TouchUp, 2}, F, {Ev::TouchDown, 2}, F, {Ev::TouchUp, 1}, F,
        {Ev::TouchUp, 2}, F},
       "Ph.h.h.hR-.-"},
      {"finger that came while another was down stays ignored after it lifts", false,
       {{Ev::TouchDown, 1}, {Ev::TouchDown, 2}, F, {Ev::TouchUp, 1}, F, {Ev::TouchMove, 2}, F, {Ev::TouchUp, 2}, F,
        {Ev::TouchDown, 2}, F},
       "PhR-.-.-Ph"},
      {"multi-touch on: pointer still follows only the first finger", true,
       {{Ev::TouchDown, 1}, {Ev::TouchDown, 2}, F, {Ev::TouchUp, 1}, F, {Ev::TouchUp, 2}, F},
       "PhR-.-"},
      {"release and press again between snapshots", false,
       {{Ev::MouseDown}, F, {Ev::MouseUp}, {Ev::MouseDown}, F, {Ev::MouseUp}, F},
       "PhBhR-"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunPointerCase(c), c.expected) << c.name;
}

TEST(InputActions, PointerPositionFollowsMouseAndFirstFinger) {
  eng::testing::Harness h;
  auto* pi = GameObject::Create("Input")->AddComponent<PlayerInput>();
  Input::multiTouchEnabled = false;
  InputAction pos = pi->actions()["MousePosition"];
  h.PointerMove({10, 20});
  h.Step();
  EXPECT_EQ(pos.ReadValue<Vector2>(), (Vector2{10, 20}));
  h.TouchDown(4, {300, 400});
  h.Step();
  EXPECT_EQ(pos.ReadValue<Vector2>(), (Vector2{300, 400}));
  // While a finger holds the pointer, stray mouse motion does not move it.
  h.PointerMove({1, 1});
  h.TouchDown(5, {900, 900});
  h.TouchMove(4, {310, 410});
  h.Step();
  EXPECT_EQ(pos.ReadValue<Vector2>(), (Vector2{310, 410}));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 10}));
  h.TouchUp(4, {310, 410});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // An action that is not in the set reads as nothing.
  InputAction missing = pi->actions()["Jump"];
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.IsPressed());
  EXPECT_EQ(missing.ReadValue<Vector2>(), Vector2{});
}

TEST(InputActions, KeyBindings) {
  struct KeyCase {
    const char* action;
    std::vector<std::pair<Key, bool>> keys;  // all posted before one frame
    bool pressed;
  };
  const KeyCase cases[] = {
      {"Back", {{Key::Escape, true}}, true},
      {"Back", {{Key::AndroidBack, true}}, true},
      {"Space", {{Key::Space, true}}, true},
      {"Restart", {{Key::R, true}}, true},
      {"Fullscreen", {{Key::F11, true}}, true},
      {"Fullscreen", {{Key::LeftAlt, true}, {Key::Return, true}}, true},
      {"Fullscreen", {{Key::RightAlt, true}, {Key::Return, true}}, true},
      {"Fullscreen", {{Key::Return, true}}, false},
      {"Fullscreen", {{Key::Return, true}, {Key::LeftAlt, true}}, false},  // Alt must come first
      {"DebugOverlay", {{Key::F3, true}}, true},
      {"Restart", {{Key::Space, true}}, false},
  };
  for (const auto& c : cases) {
    eng::testing::Harness h;
    auto* pi = GameObject::Create("Input")->AddComponent<PlayerInput>();
    h.Step();
    for (auto [k, down] : c.keys) Input::PostKey(k, down);
    h.Step();
    EXPECT_EQ(pi->actions()[c.action].WasPressedThisFrame(), c.pressed) << c.action << " case " << (&c - cases);
  }
}

TEST(InputActions, BackPressedOnceWhenBothBackKeysAreHeld) {
  eng::testing::Harness h;
  auto* pi = GameObject::Create("Input")->AddComponent<PlayerInput>();
  InputAction back = pi->actions()["Back"];
  h.KeyDown(Key::Escape);
  h.Step();
  EXPECT_TRUE(back.WasPressedThisFrame());
  h.KeyDown(Key::AndroidBack);
  h.Step();
  EXPECT_FALSE(back.WasPressedThisFrame());
  h.KeyUp(Key::Escape);
  h.Step();
  EXPECT_FALSE(back.WasReleasedThisFrame());
  EXPECT_TRUE(back.IsPressed());
  h.KeyUp(Key::AndroidBack);
  h.Step();
  EXPECT_TRUE(back.WasReleasedThisFrame());
  // Losing focus lets go of everything.
  h.KeyDown(Key::Space);
  h.PointerDown({5, 5});
  h.Step();
  Input::PostReleaseAll();
  h.Step();
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_TRUE(pi->actions()["Mouse"].WasReleasedThisFrame());
}

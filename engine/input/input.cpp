/*
 * Turns queued device events into per-frame input state. The Post functions append to a queue, and
 * once a frame Snapshot clears the previous frame's edges, applies the queue in order to one
 * shared State, and then works out touch deltas; the readers just look at that State. Mouse and
 * primary finger also feed a merged pointer, and each change of a button control is reported to
 * the input actions while the events are applied. The state is updated before that report, because
 * actions query held controls from inside it.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <variant>

#include "engine/core/runtime.h"
#include "engine/input/input_internal.h"
#include "engine/ui/eventsystem.h"

namespace eng {

namespace {

// Sizes the per-key arrays. Slot 0 belongs to Key::None and stays unset, since ApplyKey drops that
// key.
constexpr int kKeyCount = static_cast<int>(Key::Count);

struct MouseMove {
  Vector2 pos;
};
struct MouseButton {
  int button;
  bool down;
  Vector2 pos;
};
struct MouseWheel {
  Vector2 delta;
};
struct KeyEvent {
  Key key;
  bool down;
};
struct TouchEvent {
  int finger;
  TouchPhase phase;
  Vector2 pos;
};
// Holds no list of what to release: that is worked out when the event is applied, so presses
// queued ahead of it are let go as well.
struct ReleaseAll {};
using Event = std::variant<MouseMove, MouseButton, MouseWheel, KeyEvent, TouchEvent, ReleaseAll>;

struct TrackedTouch {
  Touch touch;
  Vector2 lastFramePos;
  bool moved = false;
};

struct State {
  std::vector<Event> queue;

  Vector2 mousePos;
  bool mouseSeen = false;
  bool mouseHeld = false;
  // Edges are counted apart from the held level: a press and release within one snapshot leave
  // mouseHeld false but both counts at 1.
  int mouseDowns = 0, mouseUps = 0;
  Vector2 scroll;

  std::array<bool, kKeyCount> keyHeld{};
  std::array<int, kKeyCount> keyDowns{}, keyUps{};

  std::vector<TrackedTouch> touches;  // in the order they began
  std::vector<int> ignoredFingers;
  int primaryFinger = -1;             // finger that drives the pointer, -1 none

  // Merged pointer.
  Vector2 pointerPos;
  int pointerSource = -1;  // -1 mouse, else finger id
  bool pointerMouseHeld = false;
  bool pointerTouchHeld = false;
  bool pointerPressed = false, pointerReleased = false;
  std::vector<Input::PointerEdge> pointerEdges;
};

State& S() {
  static State s;
  return s;
}

bool PointerHeldNow(const State& s) { return s.pointerMouseHeld || s.pointerTouchHeld; }

// Moves one source of the merged pointer; emits an edge when the whole
// pointer changes between held and free.
void SetPointerSource(State& s, bool mouse, bool held, Vector2 pos, int id) {
  bool before = PointerHeldNow(s);
  (mouse ? s.pointerMouseHeld : s.pointerTouchHeld) = held;
  bool after = PointerHeldNow(s);
  s.pointerPos = pos;
  s.pointerSource = id;
  // With the mouse held, a finger landing finds before and after both true, so position and source
  // change but no second press is emitted. The release comes when the last of the two lets go.
  if (before == after) return;
  if (after) s.pointerPressed = true;
  else s.pointerReleased = true;
  s.pointerEdges.push_back({after, pos, id});
  input_detail::ActionsControlChanged(input_detail::kPointerPress, after);
}

// May return a touch that has already ended, since those stay listed until the next snapshot. The
// pointer is into the vector, so adding or erasing touches invalidates it.
TrackedTouch* FindTouch(State& s, int finger) {
  for (auto& t : s.touches)
    if (t.touch.fingerId == finger) return &t;
  return nullptr;
}

void ApplyTouch(State& s, const TouchEvent& e) {
  bool ignored = std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), e.finger) != s.ignoredFingers.end();
  bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  if (ignored) {
    if (ending) std::erase(s.ignoredFingers, e.finger);
    return;
  }
  TrackedTouch* t = FindTouch(s, e.finger);
  if (e.phase == TouchPhase::Began) {
    if (t && t->touch.phase != TouchPhase::Ended && t->touch.phase != TouchPhase::Canceled) return;  // repeated began
    int live = 0;
    for (auto& x : s.touches)
      if (x.touch.phase != TouchPhase::Ended && x.touch.phase != TouchPhase::Canceled) ++live;
    // Single-touch mode tracks one finger; the others are ignored until they lift.
    if (!Input::multiTouchEnabled && (live > 0 || s.primaryFinger >= 0)) {
      s.ignoredFingers.push_back(e.finger);
      return;
    }
    if (t) std::erase_if(s.touches, [&](const TrackedTouch& x) { return x.touch.fingerId == e.finger; });
    TrackedTouch nt;
    nt.touch = {e.finger, e.pos, {}, TouchPhase::Began};
    nt.lastFramePos = e.pos;
    s.touches.push_back(nt);
    // A finger already down is not promoted when the primary lifts: with fingers 1 and 2 down and
    // 1 lifted, finger 3 still finds one live touch. A new primary needs an empty screen.
    bool first = s.primaryFinger < 0 && live == 0;
    if (first) {
      s.primaryFinger = e.finger;
      input_detail::ActionsControlChanged(input_detail::kPrimaryTouchPress, true);
      SetPointerSource(s, false, true, e.pos, e.finger);
    }
    return;
  }
  if (!t) return;  // never began (or began before a reset)
  t->touch.position = e.pos;
  // Began outlives a move in the same snapshot so the start is not missed, but an end replaces it:
  // a tap shorter than a frame reads as Ended.
  if (ending) {
    t->touch.phase = e.phase;
  } else if (t->touch.phase != TouchPhase::Began) {
    t->touch.phase = TouchPhase::Moved;
  }
  t->moved = true;
  if (e.finger == s.primaryFinger) {
    if (ending) {
      // Cleared before the report, so that ControlHeld already answers false for the primary
      // touch.
      s.primaryFinger = -1;
      input_detail::ActionsControlChanged(input_detail::kPrimaryTouchPress, false);
      SetPointerSource(s, false, false, e.pos, e.finger);
    } else {
      s.pointerPos = e.pos;
      s.pointerSource = e.finger;
    }
  }
}

void ApplyKey(State& s, Key k, bool down) {
  int i = static_cast<int>(k);
  if (i <= 0 || i >= kKeyCount) return;
  if (s.keyHeld[static_cast<size_t>(i)] == down) return;  // key repeat
  s.keyHeld[static_cast<size_t>(i)] = down;
  (down ? s.keyDowns : s.keyUps)[static_cast<size_t>(i)]++;
  input_detail::ActionsControlChanged(input_detail::KeyControl(k), down);
}

void ApplyMouseButton(State& s, bool down, Vector2 pos) {
  s.mousePos = pos;
  s.mouseSeen = true;
  if (s.mouseHeld == down) return;
  s.mouseHeld = down;
  (down ? s.mouseDowns : s.mouseUps)++;
  input_detail::ActionsControlChanged(input_detail::kMouseLeft, down);
  SetPointerSource(s, true, down, pos, -1);
}

void Apply(State& s, const Event& ev) {
  if (auto* m = std::get_if<MouseMove>(&ev)) {
    s.mousePos = m->pos;
    s.mouseSeen = true;
    // The pointer follows the mouse unless a finger holds it.
    if (!s.pointerTouchHeld) {
      s.pointerPos = m->pos;
      s.pointerSource = -1;
    }
  } else if (auto* b = std::get_if<MouseButton>(&ev)) {
    if (b->button == 0) ApplyMouseButton(s, b->down, b->pos);
    else {
      s.mousePos = b->pos;
      s.mouseSeen = true;
    }
  } else if (auto* w = std::get_if<MouseWheel>(&ev)) {
    s.scroll = s.scroll + w->delta;
  } else if (auto* k = std::get_if<KeyEvent>(&ev)) {
    ApplyKey(s, k->key, k->down);
  } else if (auto* t = std::get_if<TouchEvent>(&ev)) {
    ApplyTouch(s, *t);
  } else if (std::holds_alternative<ReleaseAll>(ev)) {
    // Releases go through the same functions as real ones, so up counts, pointer edges and actions
    // all see them.
    for (int i = 1; i < kKeyCount; ++i)
      if (s.keyHeld[static_cast<size_t>(i)]) ApplyKey(s, static_cast<Key>(i), false);
    if (s.mouseHeld) ApplyMouseButton(s, false, s.mousePos);
    std::vector<int> fingers;
    for (auto& t : s.touches)
      if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) fingers.push_back(t.touch.fingerId);
    // FindTouch cannot give null here: the ids come from this list, and cancelling marks an entry
    // without removing it.
    for (int f : fingers) ApplyTouch(s, {f, TouchPhase::Canceled, FindTouch(s, f)->touch.position});
    // An ignored finger still on the screen is now unknown, so its later moves and lift are
    // dropped by ApplyTouch.
    s.ignoredFingers.clear();
  }
}

class InputSubsystem : public Subsystem {
 public:
  void BeforeUpdate() override {
    Input::Snapshot();
    EventSystem::current()->Process();
  }
};

}  // namespace

// ---- snapshot -------------------------------------------------------------------------

void Input::Snapshot() {
  State& s = S();
  // Last frame's ended touches leave; the rest become stationary until they move.
  std::erase_if(s.touches, [](const TrackedTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.touch.phase = TouchPhase::Stationary;
    t.moved = false;
  }
  s.mouseDowns = s.mouseUps = 0;
  s.scroll = {};
  s.keyDowns.fill(0);
  s.keyUps.fill(0);
  s.pointerPressed = s.pointerReleased = false;
  s.pointerEdges.clear();
  // Must precede the event loop, which sets the action flags anew.
  input_detail::ResetActionFrames();

  std::vector<Event> events;
  // Swapping empties the queue before the loop, so an event posted from within it would wait for
  // the next snapshot instead of growing the list being walked.
  events.swap(s.queue);
  for (auto& e : events) {
    // A touch that begins again in the same frame after ending: keep the
    // new one (erase the ended entry first).
    if (auto* t = std::get_if<TouchEvent>(&e); t && t->phase == TouchPhase::Began) {
      // If a lone finger goes down, up and down again in one snapshot, one touch in Began remains
      // while pointerEdges keeps all three edges.
      if (TrackedTouch* old = FindTouch(s, t->finger);
          old && (old->touch.phase == TouchPhase::Ended || old->touch.phase == TouchPhase::Canceled))
        std::erase_if(s.touches, [&](const TrackedTouch& x) { return x.touch.fingerId == t->finger; });
    }
    Apply(s, e);
  }
  for (auto& t : s.touches) {
    // Measured once, after every event: a finger going from x = 10 through 14 to 20 gives 10.
    t.touch.deltaPosition = t.touch.position - t.lastFramePos;
    t.lastFramePos = t.touch.position;
  }
}

void Input::EnsureSubsystem() {
  if (!Runtime::Get().FindSubsystem<InputSubsystem>()) Runtime::Get().AddSubsystem(std::make_shared<InputSubsystem>());
}

void Input::Reset() {
  S() = State{};
  multiTouchEnabled = true;
  input_detail::ResetActionFrames();
  EventSystem::current()->Reset();
}

// ---- readers --------------------------------------------------------------------------

Vector2 Input::mousePosition() { return S().mousePos; }
bool Input::mousePresent() { return S().mouseSeen; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetMouseButton(int b) { return b == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().mouseDowns > 0; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().mouseUps > 0; }

bool Input::GetKey(Key k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCount && S().keyHeld[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(Key k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCount && S().keyDowns[static_cast<size_t>(i)] > 0;
}
bool Input::GetKeyUp(Key k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCount && S().keyUps[static_cast<size_t>(i)] > 0;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  // A bad index gives a default Touch, which reads as finger 0 in phase Began, so callers should
  // check touchCount first.
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)].touch;
}

Vector2 Input::pointerPosition() { return S().pointerPos; }
bool Input::pointerHeld() { return PointerHeldNow(S()); }
bool Input::pointerPressedThisFrame() { return S().pointerPressed; }
bool Input::pointerReleasedThisFrame() { return S().pointerReleased; }
// Keeps the last source after a release, so a finger id can be returned with nothing held.
int Input::pointerId() { return S().pointerSource; }
const std::vector<Input::PointerEdge>& Input::pointerEdgesThisFrame() { return S().pointerEdges; }

// ---- sources --------------------------------------------------------------------------

void Input::PostMouseMove(Vector2 p) { S().queue.push_back(MouseMove{p}); }
void Input::PostMouseButton(int button, bool down, Vector2 p) { S().queue.push_back(MouseButton{button, down, p}); }
void Input::PostMouseWheel(Vector2 delta) { S().queue.push_back(MouseWheel{delta}); }
void Input::PostKey(Key k, bool down) { S().queue.push_back(KeyEvent{k, down}); }
void Input::PostTouch(int finger, TouchPhase phase, Vector2 p) { S().queue.push_back(TouchEvent{finger, phase, p}); }
void Input::PostReleaseAll() { S().queue.push_back(ReleaseAll{}); }

// ---- controls for actions -------------------------------------------------------------

namespace input_detail {

bool ControlHeld(int control) {
  const State& s = S();
  switch (control) {
    case kPointerPress: return PointerHeldNow(s);
    case kMouseLeft: return s.mouseHeld;
    case kPrimaryTouchPress: return s.primaryFinger >= 0;
    default: break;
  }
  // Keys follow the pointer sources: control 17 minus 16 is 1, Key::Space. kNoControl gives -17
  // and so reads as not held.
  int k = control - kKeyBase;
  return k > 0 && k < kKeyCount && s.keyHeld[static_cast<size_t>(k)];
}

Vector2 PositionOf(int pc) {
  const State& s = S();
  switch (pc) {
    case kPointerPosition: return s.pointerPos;
    case kMousePosition: return s.mousePos;
    case kPrimaryTouchPosition:
      for (auto& t : s.touches)
        if (t.touch.fingerId == s.primaryFinger) return t.touch.position;
      // When the primary finger lifts it is no longer marked as primary, but its touch is listed
      // for the rest of the frame; this fallback still gives the point of release if it is the
      // oldest touch.
      return s.touches.empty() ? Vector2{} : s.touches.front().touch.position;
    default: return {};
  }
}

}  // namespace input_detail

}  // namespace eng

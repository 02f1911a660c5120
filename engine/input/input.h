#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vector2.h"

namespace eng {

// Keys the game uses. `AndroidBack` is the phone's back button.
enum class Key : int32_t {
  None = 0,
  Space, Escape, AndroidBack, Return, R, F3, F11, LeftAlt, RightAlt,
  A, D, S, W, Up, Down, Left, Right, Tab, Backspace, PageUp, PageDown,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Raw input, as of the last input snapshot of the frame loop. Positions are
// screen pixels with the origin at the bottom-left of the game's screen (the
// 16:9 area inside the window's letterbox bars).
//
// The snapshot is taken once per frame, before Update (see Runtime). Every
// "this frame" flag stays as it is until the next snapshot, so code that
// reads it earlier in the frame (FixedUpdate) sees it exactly once as well,
// one frame late.
//
// Events come from the platform (the desktop window) or from tests through
// the Post* functions; they queue up and are applied at the next snapshot, in
// order. A press and release between two snapshots report both edges.
class Input {
 public:
  // Mouse: the primary button only (the game has no use for others).
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool mousePresent();
  // How far the mouse wheel turned since the last snapshot (y > 0 away from
  // the player, as SDL reports it).
  static Vector2 mouseScrollDelta();

  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);

  // Touches; with multiTouchEnabled off only the first finger is tracked
  // and further fingers are ignored until they lift.
  static int touchCount();
  static Touch GetTouch(int index);  // index < touchCount()
  static inline bool multiTouchEnabled = true;

  // The merged pointer: mouse and touches through one path. Held while the
  // mouse button or a tracked finger is down; a press edge only when going
  // from nothing held to something held, so a touch together with the mouse
  // events a system synthesises from it counts once.
  static Vector2 pointerPosition();
  static bool pointerHeld();
  static bool pointerPressedThisFrame();
  static bool pointerReleasedThisFrame();
  // -1 when the mouse drives the pointer, else the finger id.
  static int pointerId();
  // The merged pointer's presses and releases applied at this snapshot, in
  // the order they happened, with where they happened (the UI replays them).
  struct PointerEdge {
    bool down;
    Vector2 position;
    int pointerId;
  };
  static const std::vector<PointerEdge>& pointerEdgesThisFrame();

  // ---- event sources ----
  static void PostMouseMove(Vector2 screenPos);
  static void PostMouseButton(int button, bool down, Vector2 screenPos);
  static void PostMouseWheel(Vector2 delta);
  static void PostKey(Key k, bool down);
  static void PostTouch(int fingerId, TouchPhase phase, Vector2 screenPos);
  // Lets go of everything held (window lost focus).
  static void PostReleaseAll();

  // Applies queued events; the frame loop does it (input subsystem).
  static void Snapshot();
  // Adds the input subsystem to the runtime once (called by the frame loop's
  // users: PlayerInput, the event system, the app, the test harness).
  static void EnsureSubsystem();
  // Clears every device state and queued event.
  static void Reset();
};

}  // namespace eng

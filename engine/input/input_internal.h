#pragma once
// Private to engine/input: controls that actions bind to.
#include <string>

#include "engine/input/input.h"

namespace eng::input_detail {

// Button controls are numbered: the pointer sources first, then one per key.
enum Control : int {
  kNoControl = -1,
  kPointerPress = 0,
  kMouseLeft = 1,
  kPrimaryTouchPress = 2,
  kKeyBase = 16,  // + static_cast<int>(Key)
};
enum PositionControl : int { kNoPosition = -1, kPointerPosition = 0, kMousePosition = 1, kPrimaryTouchPosition = 2 };

inline int KeyControl(Key k) { return kKeyBase + static_cast<int>(k); }

bool ControlHeld(int control);
Vector2 PositionOf(int positionControl);
// "<Keyboard>/space" -> control; kNoControl when unknown. "alt" gives the
// left Alt key; modifiers match either Alt key.
int ParseButtonPath(const std::string& path);
int ParsePositionPath(const std::string& path);

// Actions hear of every button-control change during the snapshot, in order.
void ResetActionFrames();
void ActionsControlChanged(int control, bool down);

}  // namespace eng::input_detail

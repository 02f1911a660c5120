#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace eng {

namespace detail {
struct ActionData;
}

// A named input action: a button ("Mouse", "Back"...) or a 2D value
// ("MousePosition"). Bindings are control paths:
//   "<Pointer>/position"   the merged pointer's position (screen pixels)
//   "<Pointer>/press"      the merged pointer's press (mouse button or first touch)
//   "<Mouse>/position", "<Mouse>/leftButton"
//   "<Touchscreen>/primaryTouch/position", "<Touchscreen>/primaryTouch/press"
//   "<Keyboard>/space", "<Keyboard>/escape", "<Keyboard>/r", "<Keyboard>/f11", ...
//   "<Android>/back"
// and modifier chords written "<Keyboard>/alt+<Keyboard>/enter" (held
// modifier, then the key).
//
// A button action counts one press when it goes from no binding held to
// some binding held, and one release when the last lets go. Its edges are
// computed at the input snapshot and stay until the next one, so each is
// seen in exactly one frame by any reader that asks once per frame.
//
// InputAction is a handle: copies share the same action. An empty handle
// (action not found) reads as zero / not pressed.
class InputAction {
 public:
  enum class Type { Button, Value };

  InputAction() = default;
  InputAction(std::string name, Type type, std::vector<std::string> bindings);

  explicit operator bool() const { return d_ != nullptr; }
  const std::string& name() const;
  Type type() const;
  const std::vector<std::string>& bindings() const;
  void AddBinding(const std::string& path);

  Vector2 ReadVector2() const;
  template <typename T>
  T ReadValue() const;
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  bool IsPressed() const;

  // Actions start enabled; a disabled action reads as zero / not pressed.
  void Enable();
  void Disable();
  bool enabled() const;

 private:
  std::shared_ptr<detail::ActionData> d_;
};

template <>
inline Vector2 InputAction::ReadValue<Vector2>() const { return ReadVector2(); }
template <>
inline float InputAction::ReadValue<float>() const { return IsPressed() ? 1.0f : 0.0f; }

// An action set, looked up by action name.
class InputActionAsset {
 public:
  InputAction FindAction(const std::string& name) const;
  InputAction operator[](const std::string& name) const { return FindAction(name); }
  InputAction& Add(InputAction action);
  const std::vector<InputAction>& actions() const { return actions_; }

  // The game's actions:
  //   "MousePosition" (value)  <Pointer>/position
  //   "Mouse"         (button) <Pointer>/press
  //   "Space"         (button) <Keyboard>/space
  //   "Back"          (button) <Keyboard>/escape, <Android>/back
  //   "Restart"       (button) <Keyboard>/r
  //   "Fullscreen"    (button) <Keyboard>/f11, <Keyboard>/alt+<Keyboard>/enter
  //   "DebugOverlay"  (button) <Keyboard>/f3
  static std::shared_ptr<InputActionAsset> CreateDefault();

 private:
  std::vector<InputAction> actions_;
};

}  // namespace eng

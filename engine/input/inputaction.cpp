/*
 * Turns text binding paths into control numbers once, when a binding is added, and tracks button
 * actions from the control changes the input code reports. Each action built with a name and type
 * is listed weakly in Live. A snapshot first calls ResetActionFrames to clear the pressed and
 * released flags, then ActionsControlChanged for every change in order, and the accessors read the
 * result. Positions are not tracked here: ReadVector2 asks the input state when called.
 */
#include "engine/input/inputaction.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/input/input_internal.h"

namespace eng {

namespace detail {
struct ActionData {
  struct Binding {
    std::string path;
    // A path fills control or position and leaves the other at -1: "<Pointer>/position" gives
    // control -1, position 0. A path neither parser knows leaves both at -1 and has no effect.
    int control = input_detail::kNoControl;
    int position = input_detail::kNoPosition;
    std::vector<int> modifiers;  // controls that must be held when `control` goes down
    bool held = false;
  };
  std::string name;
  InputAction::Type type = InputAction::Type::Button;
  std::vector<std::string> paths;
  std::vector<Binding> bindings;
  bool enabled = true;
  bool held = false;
  bool pressed = false;
  bool released = false;
};
}  // namespace detail

namespace {

// Weak references, so the list keeps no action alive.
std::vector<std::weak_ptr<detail::ActionData>>& Live() {
  static std::vector<std::weak_ptr<detail::ActionData>> live;
  return live;
}

std::string Lower(std::string s) {
  // tolower needs a value in unsigned char range; a negative char would be undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

detail::ActionData::Binding ParseBinding(const std::string& path) {
  detail::ActionData::Binding b;
  b.path = path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // Splits at a plus that is followed by an opening bracket. "<Keyboard>/alt+<Keyboard>/enter"
    // splits at index 14, and the next part starts at 15 to keep its bracket. The last part is the
    // control, those before it are modifiers.
    size_t plus = path.find("+<", start);
    parts.push_back(path.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    int c = input_detail::ParseButtonPath(parts[i]);
    if (c != input_detail::kNoControl) b.modifiers.push_back(c);
  }
  b.control = input_detail::ParseButtonPath(parts.back());
  b.position = input_detail::ParsePositionPath(parts.back());
  return b;
}

bool ModifierHeld(int control) {
  using namespace input_detail;
  // "alt" is parsed as the left key; either Alt key satisfies it.
  if (control == KeyControl(Key::LeftAlt) || control == KeyControl(Key::RightAlt))
    return ControlHeld(KeyControl(Key::LeftAlt)) || ControlHeld(KeyControl(Key::RightAlt));
  return ControlHeld(control);
}

}  // namespace

namespace input_detail {

int ParseButtonPath(const std::string& raw) {
  std::string p = Lower(raw);
  if (p == "<pointer>/press" || p == "<pointer>/primarybutton") return kPointerPress;
  if (p == "<mouse>/leftbutton" || p == "<mouse>/press") return kMouseLeft;
  if (p == "<touchscreen>/primarytouch/press" || p == "<touchscreen>/press" || p == "<touchscreen>/touch0/press")
    return kPrimaryTouchPress;
  if (p == "<android>/back" || p == "<keyboard>/androidback") return KeyControl(Key::AndroidBack);
  const std::string kb = "<keyboard>/";
  if (p.rfind(kb, 0) != 0) return kNoControl;
  std::string k = p.substr(kb.size());
  // A key needs a row here to be bound by name; PageUp and PageDown have none.
  static const std::pair<const char*, Key> names[] = {
      {"space", Key::Space},   {"escape", Key::Escape},       {"enter", Key::Return},  {"return", Key::Return},
      {"r", Key::R},           {"f3", Key::F3},               {"f11", Key::F11},       {"alt", Key::LeftAlt},
      {"leftalt", Key::LeftAlt}, {"rightalt", Key::RightAlt}, {"a", Key::A},           {"d", Key::D},
      {"s", Key::S},           {"w", Key::W},                 {"uparrow", Key::Up},    {"downarrow", Key::Down},
      {"leftarrow", Key::Left}, {"rightarrow", Key::Right},   {"tab", Key::Tab},       {"backspace", Key::Backspace},
  };
  for (auto& [n, key] : names)
    if (k == n) return KeyControl(key);
  return kNoControl;
}

int ParsePositionPath(const std::string& raw) {
  std::string p = Lower(raw);
  if (p == "<pointer>/position") return kPointerPosition;
  if (p == "<mouse>/position") return kMousePosition;
  if (p == "<touchscreen>/primarytouch/position" || p == "<touchscreen>/position" ||
      p == "<touchscreen>/touch0/position")
    return kPrimaryTouchPosition;
  return kNoPosition;
}

void ResetActionFrames() {
  auto& live = Live();
  std::erase_if(live, [](auto& w) { return w.expired(); });
  // The held flag is left alone, as a hold spans frames.
  for (auto& w : live)
    if (auto a = w.lock()) a->pressed = a->released = false;
}

void ActionsControlChanged(int control, bool down) {
  for (auto& w : Live()) {
    auto a = w.lock();
    if (!a || a->type != InputAction::Type::Button) continue;
    bool touched = false;
    for (auto& b : a->bindings) {
      if (b.control != control) continue;
      // Modifiers count at the moment the control goes down. Alt then Enter fires; Enter then Alt
      // does not, and letting go of Alt first keeps the binding held until Enter lifts.
      bool now = down && std::all_of(b.modifiers.begin(), b.modifiers.end(), ModifierHeld);
      if (!down) now = false;
      if (b.held != now) {
        b.held = now;
        touched = true;
      }
    }
    if (!touched) continue;
    bool any = std::any_of(a->bindings.begin(), a->bindings.end(), [](auto& b) { return b.held; });
    // With Escape and the back button on one action, pressing the second while the first is down
    // changes nothing, and release waits for both to lift.
    if (any == a->held) continue;
    // A press and release in one snapshot leave both flags set and held false.
    a->held = any;
    (any ? a->pressed : a->released) = true;
  }
}

}  // namespace input_detail

// ---- InputAction ------------------------------------------------------------------------

InputAction::InputAction(std::string name, Type type, std::vector<std::string> bindings)
    : d_(std::make_shared<detail::ActionData>()) {
  d_->name = std::move(name);
  d_->type = type;
  for (auto& b : bindings) AddBinding(b);
  Live().push_back(d_);
}

void InputAction::AddBinding(const std::string& path) {
  // An action without data, as FindAction returns for an unknown name, ignores changes and reads
  // as idle.
  if (!d_) return;
  d_->paths.push_back(path);
  auto b = ParseBinding(path);
  // A binding added while its control is down starts released; it takes
  // the next press.
  d_->bindings.push_back(std::move(b));
}

const std::string& InputAction::name() const {
  static const std::string empty;
  return d_ ? d_->name : empty;
}
InputAction::Type InputAction::type() const { return d_ ? d_->type : Type::Button; }
const std::vector<std::string>& InputAction::bindings() const {
  static const std::vector<std::string> empty;
  return d_ ? d_->paths : empty;
}

Vector2 InputAction::ReadVector2() const {
  if (!d_ || !d_->enabled) return {};
  // The first binding with a position wins; later ones are not looked at.
  for (auto& b : d_->bindings)
    if (b.position != input_detail::kNoPosition) return input_detail::PositionOf(b.position);
  return {};
}

bool InputAction::WasPressedThisFrame() const { return d_ && d_->enabled && d_->pressed; }
bool InputAction::WasReleasedThisFrame() const { return d_ && d_->enabled && d_->released; }
bool InputAction::IsPressed() const { return d_ && d_->enabled && d_->held; }

void InputAction::Enable() {
  if (d_) d_->enabled = true;
}
// Hides the state without stopping its tracking, so enabling an action while its key is down makes
// IsPressed true at once.
void InputAction::Disable() {
  if (d_) d_->enabled = false;
}
bool InputAction::enabled() const { return d_ && d_->enabled; }

// ---- InputActionAsset ---------------------------------------------------------------------

InputAction InputActionAsset::FindAction(const std::string& name) const {
  // Case matters here, unlike in paths, and the first of two equal names wins.
  for (auto& a : actions_)
    if (a.name() == name) return a;
  return {};
}

InputAction& InputActionAsset::Add(InputAction action) {
  actions_.push_back(std::move(action));
  return actions_.back();
}

std::shared_ptr<InputActionAsset> InputActionAsset::CreateDefault() {
  auto set = std::make_shared<InputActionAsset>();
  using T = InputAction::Type;
  set->Add(InputAction("MousePosition", T::Value, {"<Pointer>/position"}));
  // Bound to the merged pointer, so a finger triggers it as well as the mouse.
  set->Add(InputAction("Mouse", T::Button, {"<Pointer>/press"}));
  set->Add(InputAction("Space", T::Button, {"<Keyboard>/space"}));
  set->Add(InputAction("Back", T::Button, {"<Keyboard>/escape", "<Android>/back"}));
  set->Add(InputAction("Restart", T::Button, {"<Keyboard>/r"}));
  set->Add(InputAction("Fullscreen", T::Button, {"<Keyboard>/f11", "<Keyboard>/alt+<Keyboard>/enter"}));
  set->Add(InputAction("DebugOverlay", T::Button, {"<Keyboard>/f3"}));
  return set;
}

}  // namespace eng

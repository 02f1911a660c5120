#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Tavoro::Core::Runtime::Process {

namespace detail {
template <typename T>
concept ColorField = requires(T& t) {
  { t.color } -> std::convertible_to<eng::Color>;
  t.color = eng::Color{};
};
template <typename T>
concept ColorMethods = requires(T& t, const T& ct) {
  { ct.color() } -> std::convertible_to<eng::Color>;
  t.SetColor(eng::Color{});
};
template <typename T>
concept AlphaField = requires(T& t) {
  { t.alpha } -> std::convertible_to<float>;
  t.alpha = 1.0f;
};
}  // namespace detail

// Something a fade writes a colour to: a UI graphic (image, text), a sprite
// renderer, a canvas group (alpha only), or any pair of functions. Built from
// a component it holds a weak handle, so Exists() turns false once the
// component is destroyed and reads and writes become harmless no-ops.
class ColorTarget {
 public:
  ColorTarget() = default;

  template <typename T>
    requires std::derived_from<T, eng::Object> &&
             (detail::ColorField<T> || detail::ColorMethods<T> || detail::AlphaField<T>)
  ColorTarget(T* component) {  // NOLINT: a component is a target as it stands
    eng::Ref<T> ref(component);
    exists_ = [ref] { return static_cast<bool>(ref); };
    if constexpr (detail::ColorField<T>) {
      get_ = [ref] { return ref ? eng::Color(ref->color) : eng::Color{}; };
      set_ = [ref](eng::Color c) {
        if (ref) ref->color = c;
      };
    } else if constexpr (detail::ColorMethods<T>) {
      get_ = [ref] { return ref ? eng::Color(ref->color()) : eng::Color{}; };
      set_ = [ref](eng::Color c) {
        if (ref) ref->SetColor(c);
      };
    } else {
      get_ = [ref] { return ref ? eng::Color::white().WithAlpha(ref->alpha) : eng::Color{}; };
      set_ = [ref](eng::Color c) {
        if (ref) ref->alpha = c.a;
      };
    }
  }

  // A target that always exists, read and written through functions.
  ColorTarget(std::function<eng::Color()> get, std::function<void(eng::Color)> set)
      : exists_([] { return true; }), get_(std::move(get)), set_(std::move(set)) {}

  bool Exists() const { return exists_ && exists_(); }
  eng::Color color() const { return get_ ? get_() : eng::Color{}; }
  void SetColor(eng::Color c) const {
    if (set_) set_(c);
  }
  float alpha() const { return color().a; }

 private:
  std::function<bool()> exists_;
  std::function<eng::Color()> get_;
  std::function<void(eng::Color)> set_;
};

}  // namespace Tavoro::Core::Runtime::Process

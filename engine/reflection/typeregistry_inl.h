/*
 * Converts a Value back into a typed field and turns an untyped object pointer into a registered
 * type, for the accessors that the registry stores.
 */
#pragma once
#include "engine/core/object.h"

namespace eng {

template <typename F>
bool ValueTraits<F>::FromValue(const Value& v, F& out) {
  if constexpr (std::is_enum_v<F>) {
    if (auto* i = std::get_if<int32_t>(&v)) { out = static_cast<F>(*i); return true; }
    // A refused value leaves out untouched, here and in the branches below.
    return false;
  } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
    if (auto* f = std::get_if<float>(&v)) { out = static_cast<F>(*f); return true; }
    if (auto* d = std::get_if<double>(&v)) { out = static_cast<F>(*d); return true; }
    // Whole numbers widen into floating fields, so 3 becomes 3.0, but the integer branch below
    // refuses floating values.
    if (auto* i = std::get_if<int32_t>(&v)) { out = static_cast<F>(*i); return true; }
    if (auto* l = std::get_if<int64_t>(&v)) { out = static_cast<F>(*l); return true; }
    return false;
  } else if constexpr (std::is_same_v<F, int32_t> || std::is_same_v<F, int64_t>) {
    if (auto* i = std::get_if<int32_t>(&v)) { out = static_cast<F>(*i); return true; }
    if (auto* l = std::get_if<int64_t>(&v)) { out = static_cast<F>(*l); return true; }
    return false;
  } else {
    if (auto* x = std::get_if<F>(&v)) { out = *x; return true; }
    return false;
  }
}

namespace detail {
template <typename T>
void* CastFromObject(void* obj) {
  // The pointer must have started as an Object*, since void* carries no type to check.
  if constexpr (std::is_base_of_v<Object, T>) return dynamic_cast<T*>(static_cast<Object*>(obj));
  else return nullptr;
}
}  // namespace detail

}  // namespace eng

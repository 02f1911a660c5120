#pragma once
#include <string>
#include <typeindex>

namespace Tavoro::Core::Runtime::Utils {

// The full name of a type with its namespace, written with dots
// ("Tavoro.RemoteConfig.RemoteConfigManager"): the registered name when the
// type is in the engine's type registry, else the compiler's.
std::string TypeFullName(std::type_index type);
template <typename T>
std::string TypeFullName() {
  return TypeFullName(std::type_index(typeid(T)));
}

}  // namespace Tavoro::Core::Runtime::Utils

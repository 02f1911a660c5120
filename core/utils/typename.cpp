/*
 * Looks a type up in the engine's registry first, then falls back on demangling, or on the raw
 * `type.name()` if that fails.
 */
#include "core/utils/typename.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/reflection/typeregistry.h"

namespace Tavoro::Core::Runtime::Utils {

std::string TypeFullName(std::type_index type) {
  if (const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(type)) return info->fullName;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const std::string text = status == 0 && demangled ? demangled : type.name();
  // `__cxa_demangle` allocates its result with malloc, so it is freed here, after the copy into
  // `text`.
  std::free(demangled);
  std::string dotted;
  dotted.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += text[i];
    }
  }
  return dotted;
}

}  // namespace Tavoro::Core::Runtime::Utils

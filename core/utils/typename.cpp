#include "core/utils/typename.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/reflection/typeregistry.h"

namespace Tavoro::Core::Runtime::Utils {

std::string TypeFullName(std::type_index type) {
  if (const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(type)) return info->fullName;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  for (size_t pos; (pos = text.find("::")) != std::string::npos;) text.replace(pos, 2, ".");
  return text;
}

}  // namespace Tavoro::Core::Runtime::Utils

// The maker's core library registers its types in this module.
#include "engine/reflection/typeregistry.h"

namespace {
[[maybe_unused]] auto& coreModule = eng::TypeRegistry::Get().Module("Tavoro.Core.Runtime");
}

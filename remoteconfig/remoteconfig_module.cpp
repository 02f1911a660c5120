/*
 * Asks the type registry for the Tavoro.RemoteConfig module during static initialisation.
 */
#include "engine/reflection/typeregistry.h"

namespace {
[[maybe_unused]] auto& remoteConfigModule = eng::TypeRegistry::Get().Module("Tavoro.RemoteConfig");
}

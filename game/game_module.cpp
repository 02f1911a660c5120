/*
 * Requests the "Game" module from the type registry during static initialisation.
 */
#include "engine/reflection/typeregistry.h"

namespace {
[[maybe_unused]] auto& gameModule = eng::TypeRegistry::Get().Module("Game");
}

/*
 * Hands the engine's frame time to the owned manager on each update while useFrameTime is on, and
 * exposes that switch to the engine's type registry.
 */
#include "core/process/processrythmer.h"

#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

namespace Tavoro::Core::Runtime::Process {

void ProcessRythmer::Update() {
  if (useFrameTime) manager_.UpdateProcesses(eng::Time::deltaTime);
}

}  // namespace Tavoro::Core::Runtime::Process

using Tavoro::Core::Runtime::Process::ProcessRythmer;
ENG_REGISTER(Tavoro.Core.Runtime, "Tavoro.Core.Runtime.Process", ProcessRythmer, eng::Behaviour) {
  t.Field("useFrameTime", &ProcessRythmer::useFrameTime);
}

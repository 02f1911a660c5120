#pragma once
#include "core/utils/gameevent.h"

namespace Tavoro::RemoteConfig {

// Raised (by whoever connects a service) when a fetch has ended.
class RemoteConfigFetched : public Tavoro::Core::Runtime::EventManager::GameEvent {
 public:
  bool IsSuccess = false;
};

}  // namespace Tavoro::RemoteConfig

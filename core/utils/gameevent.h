#pragma once

namespace Tavoro::Core::Runtime::EventManager {

// The base of the core library's events; a raised event goes to the
// listener registered for its exact type.
class GameEvent {
 public:
  virtual ~GameEvent() = default;
};

// Something that subscribes to events for a while (typically on enable) and
// unsubscribes again (on disable).
class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
  virtual void SubscribeEvents() = 0;
  virtual void UnsubscribeEvents() = 0;
};

}  // namespace Tavoro::Core::Runtime::EventManager

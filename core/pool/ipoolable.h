#pragma once

namespace Tavoro::Core::Runtime::Pool {

// An object that a MemoryPool can hand out again: Reset makes it as good as new.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void Reset() = 0;
};

}  // namespace Tavoro::Core::Runtime::Pool

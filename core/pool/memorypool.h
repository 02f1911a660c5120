#pragma once
#include <concepts>
#include <memory>
#include <mutex>
#include <vector>

#include "core/pool/ipoolable.h"

namespace Tavoro::Core::Runtime::Pool {

// A locked stack of reusable objects, filled with maxCount objects at
// construction. Get pops the most recently freed object (or makes a new one
// when the stack is empty); Free resets an object and pushes it. The stack is
// not bounded: maxCount only sets the first fill. Safe to share between
// threads. Objects are handed out as shared pointers, so one can be launched
// in a ProcessManager and still be given back afterwards.
template <typename T>
  requires std::derived_from<T, IPoolable> && std::default_initializable<T>
class MemoryPool {
 public:
  explicit MemoryPool(int maxCount) {
    if (maxCount < 0) maxCount = 0;
    _items.reserve(static_cast<size_t>(maxCount));
    for (int i = 0; i < maxCount; ++i) _items.push_back(std::make_shared<T>());
  }
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  std::shared_ptr<T> Get() {
    {
      std::lock_guard<std::mutex> lock(_sync);
      if (!_items.empty()) {
        std::shared_ptr<T> item = std::move(_items.back());
        _items.pop_back();
        return item;
      }
    }
    return std::make_shared<T>();  // built outside the lock
  }

  // A null item is ignored.
  void Free(std::shared_ptr<T> item) {
    if (!item) return;
    std::lock_guard<std::mutex> lock(_sync);
    item->Reset();
    _items.push_back(std::move(item));
  }

  // Objects waiting on the stack.
  size_t Count() const {
    std::lock_guard<std::mutex> lock(_sync);
    return _items.size();
  }

 private:
  std::vector<std::shared_ptr<T>> _items;
  mutable std::mutex _sync;
};

}  // namespace Tavoro::Core::Runtime::Pool

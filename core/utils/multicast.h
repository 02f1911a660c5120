#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Tavoro::Core::Runtime::Utils {

// A list of subscribers called in the order they subscribed. Subscribe
// returns a token that Unsubscribe takes back. A subscriber added while the
// list is being called waits for the next call; one removed while the list
// is being called is not reached any more (and may remove itself). Calling
// allocates nothing.
template <typename... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler h) {
    if (!h) return 0;
    // Never grow the list under a running handler: that would move it.
    (depth_ > 0 ? pending_ : entries_).push_back({++lastToken_, std::move(h), true});
    return lastToken_;
  }
  // False when the token is not (or no longer) subscribed.
  bool Unsubscribe(Token token) {
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list)
        if (e.token == token && e.alive) {
          e.alive = false;
          Settle();
          return true;
        }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.alive = false;
    for (auto& e : pending_) e.alive = false;
    Settle();
  }

  bool HasSubscribers() const { return Count() > 0; }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.alive ? 1 : 0;
    for (auto& e : pending_) n += e.alive ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const size_t n = entries_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i)
      if (entries_[i].alive) entries_[i].handler(args...);
    --depth_;
    Settle();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Token token;
    Handler handler;
    bool alive;
  };
  void Settle() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    for (auto& e : pending_)
      if (e.alive) entries_.push_back(std::move(e));
    pending_.clear();
  }
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  Token lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace Tavoro::Core::Runtime::Utils

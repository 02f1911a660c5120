#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Behaviour;

namespace detail {

// What a suspended routine waits for; the frame loop checks it.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, Routine };
  Kind kind = Kind::None;
  double until = 0;                 // deadline on the matching clock
  int64_t frame = 0;                // frame the wait began on (NextFrame)
  std::function<bool()> predicate;  // Until
  std::shared_ptr<struct RoutineState> child;
};

struct RoutineState {
  std::coroutine_handle<> handle;
  Behaviour* owner = nullptr;
  RoutineWait wait;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  ~RoutineState();
};

}  // namespace detail

// A timed routine: a coroutine that the frame loop resumes when what it
// awaits is over. Start it with Behaviour::StartCoroutine.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // `co_await SubRoutine();` runs it on the same owner and resumes when it ends.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

// The handle StartCoroutine returns; it can stop the routine or be awaited.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->done && !state_->stopRequested; }
  explicit operator bool() const { return static_cast<bool>(state_); }
  const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {
template <RoutineWait::Kind K>
struct SimpleAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().state->wait = wait; }
  void await_resume() const noexcept {}
};
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds);
}  // namespace detail

// co_await WaitForSeconds{1.5f}: scaled game time.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().state->wait = detail::MakeWait(detail::RoutineWait::Kind::ScaledSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{1}: unaffected by the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().state->wait = detail::MakeWait(detail::RoutineWait::Kind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().state->wait = detail::MakeWait(detail::RoutineWait::Kind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes after this frame has rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().state->wait = detail::MakeWait(detail::RoutineWait::Kind::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return done; }}: checked once per frame.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& w = h.promise().state->wait;
    w = detail::RoutineWait{};
    w.kind = detail::RoutineWait::Kind::Until;
    w.predicate = predicate;
  }
  void await_resume() const noexcept {}
};

}  // namespace eng

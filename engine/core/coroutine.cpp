/*
 * Connects coroutines to the frame loop: awaiting leaves a RoutineWait in the awaiting routine's
 * state, and the loop resumes that routine once the wait is over. A Routine owns its coroutine
 * frame until released, so awaiting one starts it; a Coroutine only shares the state of a routine
 * already started, so awaiting it just waits.
 */
#include "engine/core/coroutine.h"

#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/time/time.h"

namespace eng {

detail::RoutineState::~RoutineState() = default;

void Routine::promise_type::unhandled_exception() {
  // Game logic reports to the log and carries on; a throwing routine ends.
  try {
    // Rethrows the exception in flight so the handlers below can tell its type.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  auto& parent = awaiting.promise().state;
  auto child = Runtime::Get().StartRoutine(parent->owner, std::move(*this));
  // A fresh wait drops any deadline or predicate left from the previous one.
  parent->wait = detail::RoutineWait{};
  parent->wait.kind = detail::RoutineWait::Kind::Routine;
  parent->wait.child = child;
}

void Coroutine::await_suspend(std::coroutine_handle<Routine::promise_type> awaiting) {
  auto& w = awaiting.promise().state->wait;
  w = detail::RoutineWait{};
  w.kind = detail::RoutineWait::Kind::Routine;
  w.child = state_;
}

namespace detail {
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds) {
  RoutineWait w;
  w.kind = kind;
  switch (kind) {
    // With the clock at 10, waiting 1.5 seconds gives a deadline of 11.5.
    case RoutineWait::Kind::ScaledSeconds: w.until = Time::time + seconds; break;
    case RoutineWait::Kind::RealSeconds: w.until = Time::realtimeSinceStartup + seconds; break;
    case RoutineWait::Kind::NextFrame: w.frame = Time::frameCount; break;
    default: break;
  }
  return w;
}
}  // namespace detail

}  // namespace eng

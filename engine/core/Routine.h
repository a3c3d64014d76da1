// Routines: C++20 coroutines that wait and resume across frames, owned by a component.
//
//   Routine Blink(Ref<Renderer> r) {
//     while (true) { r->enabled = !r->enabled; co_await Seconds{0.5f}; }
//   }
//   StartRoutine(Blink(renderer));
//
// Awaitables: NextFrame{}, Seconds{t} (scaled time), RealSeconds{t}, Until{predicate},
// EndOfFrame{}, and another Routine (runs it to its end, then continues). Every wait but EndOfFrame
// resumes at the earliest in the next frame's routine pass (after Update); EndOfFrame resumes after
// rendering of the same frame. A routine stops with its component (destroyed or deactivated) or
// when stopped through its handle; an exception escaping a routine is logged and ends it.
#pragma once
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Compat.h"

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct Until {
  std::function<bool()> predicate;
};

// Shared by the scheduler and the handles of one started routine.
struct RoutineState {
  coro::coroutine_handle<> root;  // owned: destroyed with the state
  coro::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  uint64_t suspendFrame = 0;
  std::function<bool()> until;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  ~RoutineState();
};

namespace detail {
double ScaledNow();
double RealNow();
uint64_t FrameNow();
void Suspend(RoutineState& state, coro::coroutine_handle<> leaf, WaitKind kind, double resumeAt,
             std::function<bool()> until);
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;          // the root's state; set when started or awaited
    coro::coroutine_handle<> continuation;  // the parent awaiting this routine
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* promise;
      WaitKind kind;
      double resumeAt;
      std::function<bool()> until;
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h);
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0, {}}; }
    WaitAwaiter await_transform(EndOfFrame) { return {this, WaitKind::EndOfFrame, 0, {}}; }
    WaitAwaiter await_transform(Seconds s) {
      return {this, WaitKind::Seconds, detail::ScaledNow() + static_cast<double>(s.seconds), {}};
    }
    WaitAwaiter await_transform(RealSeconds s) {
      return {this, WaitKind::RealSeconds, detail::RealNow() + static_cast<double>(s.seconds), {}};
    }
    WaitAwaiter await_transform(Until u) { return {this, WaitKind::Until, 0, std::move(u.predicate)}; }

    struct ChildAwaiter {
      promise_type* parent;
      coro::coroutine_handle<promise_type> child;  // owned: the child frame dies with the awaiter
      ChildAwaiter(promise_type* p, coro::coroutine_handle<promise_type> c) : parent(p), child(c) {}
      ChildAwaiter(const ChildAwaiter&) = delete;
      ~ChildAwaiter() {
        if (child) child.destroy();
      }
      bool await_ready() const noexcept { return !child || child.done(); }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const;
    };
    ChildAwaiter await_transform(Routine&& child);
    ChildAwaiter await_transform(Routine& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to the caller (the scheduler).
  coro::coroutine_handle<promise_type> release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  coro::coroutine_handle<promise_type> handle_;
};

// A weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done;
  }
  std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine

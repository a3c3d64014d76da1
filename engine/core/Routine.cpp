/*
 * Passes control between nested routines that share one RoutineState. Awaiting a child makes it
 * the state's leaf and jumps into it; its end makes the parent the leaf again and jumps back. When
 * the root ends, the state is marked done and control returns to whoever resumed it.
 */
#include "engine/core/Routine.h"

namespace engine {

RoutineState::~RoutineState() {
  // Enough for nested routines too: a child's frame is owned by the ChildAwaiter inside its
  // parent's frame.
  if (root) root.destroy();
}

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Back to the parent: it becomes the innermost routine again.
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->done = true;
  return coro::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) {
  if (promise->state) detail::Suspend(*promise->state, h, kind, resumeAt, std::move(until));
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter(this, child.release());
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine& child) {
  return ChildAwaiter(this, child.release());
}

coro::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& c = child.promise();
  c.continuation = h;
  c.state = parent->state;
  if (c.state) c.state->leaf = child;
  return child;
}

void Routine::promise_type::ChildAwaiter::await_resume() const {
  if (!child) return;
  // Raises what escaped the child inside the parent, at its co_await.
  if (std::exception_ptr e = child.promise().exception) std::rethrow_exception(e);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine

/*
 * Forwards each call to the shared SequenceCore, which places the items and refuses those it
 * cannot take. A handle without a core ignores the call, and every method returns the handle, so
 * chaining goes on either way.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  // Without a current runtime the core is still created and can be filled, but is not added to a
  // TweenSystem here.
  if (Runtime::TryCurrent()) Runtime::Get<TweenSystem>().Add(core);
  return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
  if (core_) sequence()->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (core_) sequence()->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (core_) sequence()->Insert(at > 0 ? at : 0, tween.core());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (core_) sequence()->Prepend(tween.core());
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (core_) sequence()->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (core_) sequence()->InsertCallback(at > 0 ? at : 0, std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A Join after this starts with the interval, not after it: at 2 seconds plus an interval of 1,
  // it starts at 2.
  if (core_) sequence()->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (core_) sequence()->PrependInterval(seconds);
  return *this;
}

}  // namespace engine

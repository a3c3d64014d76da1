// Sequence: a handle to a timeline of tweens, callbacks and intervals that plays as one tween.
//   Append(t)          t starts where the sequence currently ends
//   Join(t)            t starts with the item added last (tween, callback or interval)
//   Insert(at, t)      t starts at `at` seconds
//   Prepend(t)         t goes first; everything else moves later by t's length
//   AppendCallback(f) / InsertCallback(at, f) / AppendInterval(s) / PrependInterval(s)
// A nested tween's delay becomes part of its place; its start value is read when the sequence
// reaches it. Fill a sequence in the frame that makes it: once it plays, or once it is nested in
// another sequence, it takes no more items (and says so in the log). A sequence's own ease is Linear
// unless set.
#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);

  // The settings of Tween, returning the sequence for chaining.
  Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
  Sequence& SetEase(EaseFunction curve) { return Self(Tween::SetEase(std::move(curve))); }
  Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  // Sequences loop by restarting (children rewind to their start values).
  Sequence& SetLoops(int loops) { return Self(Tween::SetLoops(loops, LoopType::Restart)); }
  Sequence& SetLink(GameObject& object) { return Self(Tween::SetLink(object)); }
  Sequence& SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
  Sequence& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
  Sequence& SetTarget(Object& target) { return Self(Tween::SetTarget(target)); }
  Sequence& OnStart(std::function<void()> f) { return Self(Tween::OnStart(std::move(f))); }
  Sequence& OnUpdate(std::function<void()> f) { return Self(Tween::OnUpdate(std::move(f))); }
  Sequence& OnStepComplete(std::function<void()> f) { return Self(Tween::OnStepComplete(std::move(f))); }
  Sequence& OnComplete(std::function<void()> f) { return Self(Tween::OnComplete(std::move(f))); }
  Sequence& OnKill(std::function<void()> f) { return Self(Tween::OnKill(std::move(f))); }

 private:
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
  Sequence& Self(Tween&) { return *this; }
  detail::SequenceCore* sequence() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

}  // namespace engine

// A timeline of tweens, callbacks and intervals played as one tween. Positions are fixed when
// items are added (the usual Append/Join/Insert rules); playing moves a playhead forward and
// visits every item and callback in time order, even when one frame spans several of them.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }  // a sequence's own timeline runs straight by default

  // Each returns false (and changes nothing) when the tween cannot be added.
  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
  bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(length_, tween); }
  bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastInsert_, tween); }
  bool Prepend(const std::shared_ptr<TweenCore>& tween);
  void InsertCallback(double at, std::function<void()> callback);
  void AppendCallback(std::function<void()> callback) { InsertCallback(length_, std::move(callback)); }
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);

  void Rewind() override;

 protected:
  void Render(double inLoop, int loopIndex) override;
  void OnKilled() override;

 private:
  struct Item {
    double start = 0;
    double end = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    bool fired = false;
  };
  bool Fillable() const;
  bool CanAdd(const std::shared_ptr<TweenCore>& tween) const;
  void Grow(double end);
  void Shift(double seconds);
  void RunTo(double position);
  void RewindChildren();

  std::vector<Item> items_;
  double length_ = 0;      // `duration` kept in double while items are placed
  double lastInsert_ = 0;  // where Join puts the next tween
  double playhead_ = 0;
  int loop_ = 0;
};

}  // namespace engine::detail

#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::detail {

bool SequenceCore::Fillable() const {
  if (killed) return false;
  if (locked) {
    Debug::LogWarning("Tween sequence: items can only be added before it starts playing");
    return false;
  }
  if (sequenced) {
    Debug::LogWarning("Tween sequence: fill a sequence before putting it into another one");
    return false;
  }
  return true;
}

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween) const {
  if (!tween || tween.get() == this) return false;
  if (!Fillable()) return false;
  if (tween->sequenced || tween->killed || tween->locked) {
    Debug::LogWarning(
        "Tween sequence: a tween that already plays, was killed or belongs to a sequence cannot be added");
    return false;
  }
  return true;
}

void SequenceCore::Grow(double end) {
  length_ = std::max(length_, end);
  duration = static_cast<float>(length_);
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!CanAdd(tween)) return false;
  if (tween->loops < 0) {
    Debug::LogWarning("Tween sequence: a nested tween cannot loop forever; it plays once");
    tween->loops = 1;
  }
  // A nested tween's delay becomes its place on the timeline.
  at += tween->delay;
  tween->delay = 0;
  tween->sequenced = true;
  lastInsert_ = at;
  double end = at + tween->FullDuration();
  items_.push_back({at, end, tween, nullptr, false});
  Grow(end);
  return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
  if (!CanAdd(tween)) return false;
  if (tween->loops < 0) tween->loops = 1;
  Shift(tween->FullDuration());
  return Insert(0, tween);
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (!Fillable() || !callback) return;
  lastInsert_ = at;
  items_.push_back({at, at, nullptr, std::move(callback), false});
  Grow(at);
}

void SequenceCore::AppendInterval(double seconds) {
  if (!Fillable()) return;
  lastInsert_ = length_;
  Grow(length_ + std::max(0.0, seconds));
}

void SequenceCore::PrependInterval(double seconds) {
  if (!Fillable()) return;
  Shift(std::max(0.0, seconds));
  lastInsert_ = 0;
}

void SequenceCore::Shift(double seconds) {
  for (Item& item : items_) {
    item.start += seconds;
    item.end += seconds;
  }
  Grow(length_ + seconds);
}

void SequenceCore::Render(double inLoop, int loopIndex) {
  if (loopIndex != loop_) {
    RewindChildren();
    loop_ = loopIndex;
  }
  double position = inLoop;
  if ((ease != Ease::Linear || customEase) && duration > 0)
    position = static_cast<double>(EaseAt(static_cast<float>(inLoop / duration))) * duration;
  // The playhead only moves forward; an overshooting ease holds instead of replaying callbacks.
  position = std::clamp(position, playhead_, std::max(playhead_, length_));
  RunTo(position);
}

void SequenceCore::RunTo(double position) {
  // Stop at every start, end and callback on the way, so that what one frame passes over still
  // happens in timeline order and each callback sees the values of its own moment.
  std::vector<double> stops;
  for (const Item& item : items_) {
    if (item.start > playhead_ && item.start < position) stops.push_back(item.start);
    if (item.tween && item.end > playhead_ && item.end < position) stops.push_back(item.end);
  }
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  stops.push_back(position);

  for (double stop : stops) {
    // Items cannot be added once playing, so indices stay valid while callbacks run.
    for (size_t i = 0; i < items_.size(); ++i) {
      if (killed) return;
      Item& item = items_[i];
      if (item.start > stop + kTimeEpsilon) continue;
      if (item.callback) {
        if (!item.fired) {
          item.fired = true;
          item.callback();
        }
      } else if (!item.tween->complete && !item.tween->killed) {
        item.tween->Goto(std::max(0.0, stop - item.start));
      }
    }
    playhead_ = stop;
  }
}

void SequenceCore::RewindChildren() {
  // Latest first, so that where two items touch the same value the earliest start value wins.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween)
      it->tween->Rewind();
    else
      it->fired = false;
  }
  playhead_ = 0;
}

void SequenceCore::Rewind() {
  complete = false;
  completedLoops = 0;
  RewindChildren();
  loop_ = 0;
}

void SequenceCore::OnKilled() {
  for (Item& item : items_)
    if (item.tween) item.tween->Kill(false);
}

}  // namespace engine::detail

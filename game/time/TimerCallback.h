// Utility::TimerCallback<Args...>: a timer's multicast callback. Handlers are added and removed at
// any time (also from inside a call: a call runs the handlers present when it began).
#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Utility {

template <class... Args>
class TimerCallback {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = int;

  // Returns the handler's id for Remove, or 0 for an absent handler (nothing is added).
  Id Add(Handler handler) {
    if (!handler) return 0;
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  bool Remove(Id id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  // The handlers as they are now, in the order they were added.
  std::vector<Handler> Snapshot() const {
    std::vector<Handler> out;
    out.reserve(handlers_.size());
    for (const auto& h : handlers_) out.push_back(h.second);
    return out;
  }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id lastId_ = 0;
};

}  // namespace Utility

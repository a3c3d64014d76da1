// UiEvent<Args...>: the listener list behind a widget's events (Button::onClick, Toggle and Slider
// onValueChanged). Listeners run in the order they were added. A listener may be tied to an owner
// object; it is skipped and dropped once that object is gone, so screens that die with their scene
// never need to unregister by hand. A listener that throws is logged and the others still run.
#pragma once
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a token for RemoveListener.
  int AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
  // The listener lives as long as `owner` does.
  int AddListener(const Object& owner, Listener fn) { return Add(std::move(fn), owner.handle()); }
  void RemoveListener(int token) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == token; }),
                   entries_.end());
  }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live(); }));
  }

  // Listeners added while invoking wait for the next Invoke; listeners removed meanwhile are skipped.
  void Invoke(Args... args) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live(); }),
                   entries_.end());
    std::vector<std::pair<int, Listener>> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& e : entries_) snapshot.emplace_back(e.token, e.fn);
    // A plain pair, not a structured binding: clang 14 cannot capture those in a lambda.
    for (auto& entry : snapshot) {
      const int token = entry.first;
      Listener& fn = entry.second;
      auto it = std::find_if(entries_.begin(), entries_.end(), [token](const Entry& e) { return e.token == token; });
      if (it == entries_.end() || !it->live()) continue;
      try {
        fn(args...);
      } catch (const std::exception& ex) {
        Debug::LogException(ex);
      } catch (...) {
        Debug::LogError("unknown exception in a UI event listener");
      }
    }
  }

 private:
  struct Entry {
    int token;
    Listener fn;
    std::shared_ptr<ObjectHandle> owner;  // null: not tied to an object
    bool tied;
    bool live() const { return !tied || (owner && owner->object && !owner->object->IsDestroyPending()); }
  };
  int Add(Listener fn, std::shared_ptr<ObjectHandle> owner) {
    bool tied = owner != nullptr;
    entries_.push_back({++lastToken_, std::move(fn), std::move(owner), tied});
    return lastToken_;
  }
  std::vector<Entry> entries_;
  int lastToken_ = 0;
};

}  // namespace engine

// Tov::Singleton<T>: a plain (non-scene) object created on first use and kept for the whole run.
//   class GameSaver : public Tov::Singleton<GameSaver> { friend class Tov::Singleton<GameSaver>; ... };
// T's parameterless constructor must be reachable from Singleton<T> (public, or Singleton<T> a friend).
// Creation is safe when two threads ask at once: an unlocked look first, then the same look again
// under the class's lock. A constructor that throws leaves no instance; the next call tries again.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "game/singletons/TestReset.h"

namespace Tov {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (T* ready = published_.load(std::memory_order_acquire)) return *ready;
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
      TestReset::Register(&ResetForTests);
      _instance.reset(new T());
      published_.store(_instance.get(), std::memory_order_release);
    }
    return *_instance;
  }

  // Test-only: forgets (and destroys) the instance; see TestReset.h.
  static void ResetForTests() {
    std::lock_guard<std::mutex> guard(_lock);
    published_.store(nullptr, std::memory_order_release);
    _instance.reset();
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline std::unique_ptr<T> _instance;
  static inline std::mutex _lock;
  // The instance as other threads may read it without the lock.
  static inline std::atomic<T*> published_{nullptr};
};

}  // namespace Tov

// Utility::Pool<T>: objects of one type kept for reuse. An object handed out (Get) is active, one given
// back (Recycle) is sleeping and is handed out again, oldest first, before a new one is made. The
// pool never destroys anything: Clear only forgets, and the callbacks are where a caller disposes.
//
// Scene objects are held weakly: Pool<Enemy> (any engine::Object type) keeps engine::Ref<Enemy>, so
// an object destroyed with its scene reads as none instead of dangling. Any other T is kept as is.
// "None" is an element equal to nullptr (a freed Ref, a null pointer); other types have no none.
//
// Callbacks may use the pool again (recycle, clear, get); the group operations re-check the list
// length at every step. Main thread only.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/pools/IPool.h"

namespace Utility {

template <class T>
class Pool final : public IPool {
 public:
  using Element = std::conditional_t<std::is_base_of_v<engine::Object, T>, engine::Ref<T>, T>;
  using CreateFn = std::function<Element()>;
  using ObjectCallback = std::function<void(const Element&)>;

  Pool(std::string poolName, CreateFn createFunc) : CreateFunc(std::move(createFunc)), PoolName_(std::move(poolName)) {}

  // Makes an object when none is sleeping.
  CreateFn CreateFunc;
  // Called after every hand-out, give-back and removal (after the per-call callback).
  std::function<void()> OnGet;
  std::function<void()> OnRecycle;
  std::function<void()> OnClear;

  const std::string& PoolName() const override { return PoolName_; }
  void SetPoolName(std::string name) override { PoolName_ = std::move(name); }

  int32_t AllCount() const { return ActiveCount() + SleepCount(); }
  int32_t ActiveCount() const { return static_cast<int32_t>(activeList.size()); }
  int32_t SleepCount() const { return static_cast<int32_t>(sleepList.size()); }
  // The lists themselves, in the order objects entered them.
  const std::vector<Element>& ActiveList() const { return activeList; }
  const std::vector<Element>& SleepList() const { return sleepList; }

  static bool IsNone(const Element& obj) {
    if constexpr (requires { obj == nullptr; })
      return obj == nullptr;
    else
      return false;
  }

  // The object given back longest ago, else a new one from CreateFunc (which must be set then).
  // Sleeping objects that have become none (destroyed meanwhile) can never be handed out again:
  // they are forgotten on the way instead of blocking reuse for good.
  Element Get(const ObjectCallback& onGet = {}) {
    while (!sleepList.empty() && IsNone(sleepList.front())) sleepList.erase(sleepList.begin());
    Element obj = sleepList.empty() ? CreateFunc() : TakeFirstSleeping();
    activeList.push_back(obj);
    if (onGet) onGet(obj);
    if (OnGet) OnGet();
    return obj;
  }

  // Puts an existing object into one list; false for none or when that list holds it already. The
  // other list is not looked at.
  bool Add(const Element& obj, bool active) {
    if (IsNone(obj)) return false;
    std::vector<Element>& list = active ? activeList : sleepList;
    if (Contains(list, obj)) return false;
    list.push_back(obj);
    return true;
  }

  // Gives an active object back; false (nothing done, no callback) when it is not active.
  bool Recycle(const Element& obj, const ObjectCallback& onRecycle = {}) {
    auto it = std::find(activeList.begin(), activeList.end(), obj);
    if (it == activeList.end()) return false;
    Element kept = *it;
    sleepList.push_back(kept);
    activeList.erase(it);
    if (onRecycle) onRecycle(kept);
    if (OnRecycle) OnRecycle();
    return true;
  }

  // From the last active object to the first: the sleeping list gets them in reverse order.
  void RecycleAll(const ObjectCallback& onRecycle = {}) {
    for (size_t i = activeList.size(); i > 0; --i) {
      if (i > activeList.size()) i = activeList.size();  // a callback took objects out
      if (i == 0) break;
      Element obj = activeList[i - 1];
      Recycle(obj, onRecycle);
    }
  }

  // Forgets obj from the sleeping list, else from the active list; no callback when neither holds it.
  void Clear(const Element& obj, const ObjectCallback& onClear = {}) {
    Element kept = obj;  // obj may be an element of the list it is erased from
    if (!Erase(sleepList, kept) && !Erase(activeList, kept)) return;
    if (onClear) onClear(kept);
    if (OnClear) OnClear();
  }

  // Every sleeping object, last to first, then every active one, last to first.
  void ClearAll(const ObjectCallback& onClear = {}) {
    ClearBackwards(sleepList, onClear);
    ClearBackwards(activeList, onClear);
  }

 private:
  Element TakeFirstSleeping() {
    Element obj = sleepList.front();
    sleepList.erase(sleepList.begin());
    return obj;
  }
  static bool Contains(const std::vector<Element>& list, const Element& obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
  }
  static bool Erase(std::vector<Element>& list, const Element& obj) {
    auto it = std::find(list.begin(), list.end(), obj);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }
  void ClearBackwards(std::vector<Element>& list, const ObjectCallback& onClear) {
    for (size_t i = list.size(); i > 0; --i) {
      if (i > list.size()) i = list.size();
      if (i == 0) break;
      Element obj = list[i - 1];
      Clear(obj, onClear);
    }
  }

  std::vector<Element> activeList;
  std::vector<Element> sleepList;
  std::string PoolName_;
};

}  // namespace Utility

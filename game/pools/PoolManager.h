// Utility::PoolManager: the registry of pools by name, for the whole run (pools survive scene
// changes), so that the component that makes a pool and the objects that join it later find the same
// pool without knowing one another. In the game: the "Enemy" pool of the spawners and enemies.
//
// Pools are shared objects: a caller may keep the pool it got; after RemovePool it is simply no
// longer registered. Every lookup of a registered name with another element type throws
// PoolTypeMismatchException; GetPool of an unknown name throws PoolNotFoundException. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "game/pools/IPool.h"
#include "game/pools/Pool.h"
#include "game/pools/PoolExceptions.h"

namespace Utility {

class PoolManager {
 public:
  using PoolMap = std::unordered_map<std::string, std::shared_ptr<IPool>>;

  // Every registered pool by the name it was created with.
  static PoolMap& Pools();

  // The pool of that name, its creation function replaced by createFunc (objects, lists and other
  // callbacks kept); else a new pool registered under the name.
  template <class T>
  static std::shared_ptr<Pool<T>> CreatePool(const std::string& poolName, typename Pool<T>::CreateFn createFunc) {
    std::shared_ptr<Pool<T>> pool;
    if (TryGetPool<T>(poolName, pool)) {
      pool->CreateFunc = std::move(createFunc);
      return pool;
    }
    pool = std::make_shared<Pool<T>>(poolName, std::move(createFunc));
    Pools()[poolName] = pool;
    return pool;
  }

  // False (pool null) when the name is not registered.
  template <class T>
  static bool TryGetPool(const std::string& poolName, std::shared_ptr<Pool<T>>& pool) {
    pool.reset();
    auto it = Pools().find(poolName);
    if (it == Pools().end()) return false;
    pool = std::dynamic_pointer_cast<Pool<T>>(it->second);
    if (!pool) throw PoolTypeMismatchException(poolName, TypeNameOf(*it->second), TypeNameOf(typeid(Pool<T>)));
    return true;
  }

  template <class T>
  static std::shared_ptr<Pool<T>> GetPool(const std::string& poolName) {
    std::shared_ptr<Pool<T>> pool;
    if (!TryGetPool<T>(poolName, pool)) throw PoolNotFoundException(poolName);
    return pool;
  }

  // Forgets every object of the pool (no callback) and unregisters it; false when there is none.
  template <class T>
  static bool RemovePool(const std::string& poolName) {
    std::shared_ptr<Pool<T>> pool;
    if (!TryGetPool<T>(poolName, pool)) return false;
    pool->ClearAll();
    Pools().erase(poolName);
    return true;
  }

 private:
  static std::string TypeNameOf(const IPool& pool) { return TypeNameOf(typeid(pool)); }
  static std::string TypeNameOf(const std::type_info& type);
  static void ResetForTests();
};

}  // namespace Utility

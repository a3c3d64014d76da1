/*
 * Owns the single pool map behind the PoolManager templates.
 */
#include "game/pools/PoolManager.h"

#include "game/singletons/TestReset.h"
#include "game/singletons/TypeName.h"

namespace Utility {

PoolManager::PoolMap& PoolManager::Pools() {
  static PoolMap pools;
  // A static initializer runs once, so the reset hook is registered with the map's first use.
  static const bool registered = (Tov::TestReset::Register(&ResetForTests), true);
  (void)registered;
  return pools;
}

std::string PoolManager::TypeNameOf(const std::type_info& type) { return Tov::FullTypeName(type); }

void PoolManager::ResetForTests() { Pools().clear(); }

}  // namespace Utility

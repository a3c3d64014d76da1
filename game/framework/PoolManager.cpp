/*
 * Holds the single pool map, built on first use.
 */
#include "game/framework/PoolManager.h"

#include "game/framework/TestReset.h"
#include "game/framework/TypeName.h"

namespace Utility {

PoolManager::PoolMap& PoolManager::Pools() {
  static PoolMap pools;
  // The comma expression turns the void Register call into a bool initialiser, so it runs once, on
  // first use.
  static const bool registered = (Tov::TestReset::Register(&ResetForTests), true);
  (void)registered;
  return pools;
}

std::string PoolManager::TypeNameOf(const std::type_info& type) { return Tov::FullTypeName(type); }

void PoolManager::ResetForTests() { Pools().clear(); }

}  // namespace Utility

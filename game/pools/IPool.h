// Utility::IPool: what every pool shows whatever its element type, so that pools of different types
// share one registry (PoolManager).
#pragma once
#include <string>

namespace Utility {

class IPool {
 public:
  virtual ~IPool() = default;

  // Renaming a pool does not move it in the registry: it stays under the name it was created with.
  virtual const std::string& PoolName() const = 0;
  virtual void SetPoolName(std::string name) = 0;
};

}  // namespace Utility

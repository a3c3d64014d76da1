// The two failures a pool lookup raises to its caller: no pool of that name, or a pool of that name
// that holds another element type. Everything else about pools reports absence with false.
#pragma once
#include <stdexcept>
#include <string>

namespace Utility {

// PoolManager::GetPool for a name nobody registered. what(): "The object pool cannot be found！" and
// the name (full-width exclamation mark).
class PoolNotFoundException : public std::runtime_error {
 public:
  explicit PoolNotFoundException(const std::string& poolName)
      : std::runtime_error("The object pool cannot be found！" + poolName), poolName_(poolName) {}
  const std::string& poolName() const { return poolName_; }

 private:
  std::string poolName_;
};

// Any lookup (TryGetPool, GetPool, CreatePool, RemovePool) of a registered name with the wrong element
// type. what(): "The object pool <name> is a <registered pool type>, not a <asked pool type>", e.g.
// "The object pool Enemy is a Utility::Pool<Enemy>, not a Utility::Pool<Helicopter>".
class PoolTypeMismatchException : public std::logic_error {
 public:
  PoolTypeMismatchException(const std::string& poolName, const std::string& heldType, const std::string& askedType)
      : std::logic_error("The object pool " + poolName + " is a " + heldType + ", not a " + askedType),
        poolName_(poolName) {}
  const std::string& poolName() const { return poolName_; }

 private:
  std::string poolName_;
};

}  // namespace Utility

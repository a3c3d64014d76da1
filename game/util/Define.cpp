/*
 * Looks names up in the component registry, stopping at the first registered one.
 */
#include "game/util/Define.h"

#include "engine/core/ComponentRegistry.h"

bool Define::TypeExists(std::span<const std::string> types) {
  for (const std::string& name : types)
    if (engine::ComponentRegistry::Find(name)) return true;
  return false;
}

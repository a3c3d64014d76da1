#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

// Function-local so that registrations from other translation units may run in any order.
std::vector<ComponentRegistry::Entry>& Entries() {
  static std::vector<ComponentRegistry::Entry> entries;
  return entries;
}

}  // namespace

bool ComponentRegistry::Register(const char* name, Factory create, std::type_index type) {
  for (auto& e : Entries()) {
    if (e.name == name) {
      if (e.type == type) return true;
      // Two types under one name would make scene files ambiguous; this is a programming error.
      std::fprintf(stderr, "component name registered twice: %s\n", name);
      std::abort();
    }
  }
  Entries().push_back({name, create, type});
  return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  for (auto& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

const char* ComponentRegistry::NameOf(std::type_index type) {
  for (auto& e : Entries())
    if (e.type == type) return e.name.c_str();
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& e : Entries()) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine

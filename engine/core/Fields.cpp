/*
 * Finds a readable name for a type: the registered one if there is one, else the last part of the
 * demangled name.
 */
#include "engine/core/Fields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"

namespace engine {

const char* ShortTypeName(const std::type_info& type) {
  if (const char* registered = ComponentRegistry::NameOf(type)) return registered;
  // Demangled names are cached: the returned pointer must stay valid.
  static std::unordered_map<std::type_index, std::string> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second.c_str();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keeps what follows the last "::", so "engine::Transform" becomes "Transform".
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  // Map elements stay in place when the table grows, so pointers given out earlier hold.
  return cache.emplace(type, name).first->second.c_str();
}

}  // namespace engine

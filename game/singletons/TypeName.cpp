/*
 * Turns type names into readable ones, falling back to the raw name when demangling fails; the
 * short form drops the enclosing scopes.
 */
#include "game/singletons/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tov {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so free has to release it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string name = FullTypeName(type);
  // Template arguments may hold "::" themselves; the short name ends at the last one outside them.
  int depth = 0;
  size_t cut = std::string::npos;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // For "Tov::Foo<A::B>" the cut ends at 5, giving "Foo<A::B>"; the inner "::" sits at depth 1
    // and is skipped.
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return cut == std::string::npos ? name : name.substr(cut);
}

}  // namespace Tov

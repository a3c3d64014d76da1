// Readable C++ type names for the objects the singletons create.
#pragma once
#include <string>
#include <typeinfo>

namespace Tov {

// "Tov::ConsoleMgr", "GameController": the demangled name, namespaces included.
std::string FullTypeName(const std::type_info& type);
// "ConsoleMgr", "GameController": without the namespaces.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Tov

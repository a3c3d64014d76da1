// A text listing of every loaded object, one per line, for designers and tests:
//   Boot | _AppObject | active | (0.00, 0.00, 0.00) | SetupGame{...}
#pragma once
#include <string>

namespace engine {

std::string DumpLoadedObjects();

}  // namespace engine

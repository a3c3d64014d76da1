// The engine's systems, all added at once in the order each frame phase runs them (see
// engine/core/Runtime.h). The game and the tests start every runtime that runs systems with it, so
// the order never depends on which component first needed which system.
#pragma once

namespace engine {

class Runtime;

// Adds every engine system to a runtime that has none yet.
void AddEngineSystems(Runtime& runtime);

}  // namespace engine

// What the game adds to the engine's main loop: script commands and start-up settings.
#pragma once
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"

namespace game {

engine::AppHooks MakeAppHooks();

// The game's script commands (expect-state, and load-level in development builds), with the checks
// that read their arguments at load; MakeAppHooks registers them on the run's script.
void RegisterScriptCommands(engine::InputScript& script);

}  // namespace game

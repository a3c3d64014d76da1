// What the game adds to the engine's main loop: script commands and start-up settings.
#pragma once
#include "engine/platform/App.h"

namespace game {

engine::AppHooks MakeAppHooks();

}  // namespace game

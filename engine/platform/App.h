// The main loop driver: sets up the runtime, its systems and (when possible) a window, loads the
// first scene, plays an input script, runs frames until quit or the frame budget is used, then
// quits the way a real quit does (OnApplicationQuit, then every object is destroyed).
#pragma once
#include <functional>
#include <string>

#include "engine/platform/AppOptions.h"

namespace engine {

class Runtime;
class InputScript;

struct AppHooks {
  bool developmentRun = false;
  // Before the script is read and the first scene loads: register script commands, systems...
  std::function<void(Runtime&, InputScript&)> onStart;
};

// Exit codes: 0 done, 2 usage or configuration error, 3 a script expectation failed, 1 internal failure.
int RunApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace engine

#include "game/top/GameHooks.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptArgs.h"
#include "game/data/DICT_LEVEL.h"
#include "game/input/Cheat.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneChangeController.h"
#include "game/logging/Debugger.h"
#include "game/state/EGameState.h"
#include "game/top/GameController.h"

namespace game {
namespace {

constexpr int kDefaultStateWaitFrames = 600;  // 10 s of headless frames

// expect-state STATE [FRAMES]: the frame limit as its check reads it and the command uses it.
std::string ReadStateLimit(const engine::ScriptCommand& c, int& limit) {
  if (c.args.empty() || c.args.size() > 2) return "expect-state takes a state and an optional frame limit";
  bool known = false;
  for (const char* n : EnumNames(EGameState{})) known = known || c.args[0] == n;
  if (!known) return "unknown state '" + c.args[0] + "'";
  limit = kDefaultStateWaitFrames;
  if (c.args.size() == 2) {
    if (auto e = engine::ScriptArgs::Int(c.args[1], 0, engine::ScriptArgs::kIntMax, limit); !e.empty())
      return "expect-state FRAMES: " + e;
  }
  return {};
}

// expect-state STATE [FRAMES]: waits until the game controller is in STATE, failing after FRAMES
// frames (600 by default). States change after loads and timers, so an instant check would race them.
void RegisterExpectState(engine::InputScript& script) {
  script.RegisterCommand(
      "expect-state",
      [](const engine::ScriptCommand& c, int call) {
        int limit = 0;
        ReadStateLimit(c, limit);
        const char* now = ToString(GameController::Instance().GameState());
        if (c.args[0] == now) return engine::CommandResult::Done();
        if (call >= limit)
          return engine::CommandResult::Fail("state is " + std::string(now) + " after " + std::to_string(limit) +
                                             " frames");
        return engine::CommandResult::Again();
      },
      [](const engine::ScriptCommand& c) {
        int limit = 0;
        return ReadStateLimit(c, limit);
      });
}

#ifdef BR_DEVELOPMENT
std::string ReadLevelId(const engine::ScriptCommand& c, int& id) {
  if (c.args.size() != 1) return "load-level takes a level id";
  if (auto e = engine::ScriptArgs::Int(c.args[0], 1, engine::ScriptArgs::kIntMax, id); !e.empty())
    return "load-level ID: " + e;
  return {};
}

// load-level ID: loads the level with that id of the level table (as the debug panel's list does)
// and waits until its prepare screen is up; designers' and the level checker's scripts start here.
void RegisterLoadLevel(engine::InputScript& script) {
  script.RegisterCommand(
      "load-level",
      [](const engine::ScriptCommand& c, int call) {
        int id = 0;
        ReadLevelId(c, id);
        if (call == 0) {
          if (!TovkaData::DICT_LEVEL::Para().Contains(id))
            return engine::CommandResult::Fail("no level " + c.args[0] + " in the level table");
          if (SceneChangeController::Instance().IsChanging()) return engine::CommandResult::Again();
          GameLevelManager::Instance().LoadLevel(id);
          return engine::CommandResult::Again();
        }
        if (SceneChangeController::Instance().IsChanging() ||
            GameController::Instance().GameState() != EGameState::GamePrepare)
          return call >= kDefaultStateWaitFrames ? engine::CommandResult::Fail("level " + c.args[0] + " did not load")
                                                 : engine::CommandResult::Again();
        return engine::CommandResult::Done();
      },
      [](const engine::ScriptCommand& c) {
        int id = 0;
        return ReadLevelId(c, id);
      });
}
#endif

}  // namespace

void RegisterScriptCommands(engine::InputScript& script) {
  RegisterExpectState(script);
#ifdef BR_DEVELOPMENT
  RegisterLoadLevel(script);
#endif
}

engine::AppHooks MakeAppHooks() {
  engine::AppHooks hooks;
#ifdef BR_DEVELOPMENT
  hooks.developmentRun = true;
#endif
  hooks.onStart = [](engine::Runtime&, engine::InputScript& script) {
    // The log file exists from the first frame on, whatever the first scene does.
    Tov::Debugger::Start();
    // Cheat keys (development builds; a release build registers nothing).
    Cheat::RuntimeInit();
    RegisterScriptCommands(script);
  };
  return hooks;
}

}  // namespace game

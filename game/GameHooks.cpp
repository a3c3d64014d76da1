/*
 * Builds the application hooks, flagging a development run when BR_DEVELOPMENT is defined.
 */
#include "game/GameHooks.h"

namespace game {

engine::AppHooks MakeAppHooks() {
  engine::AppHooks hooks;
#ifdef BR_DEVELOPMENT
  hooks.developmentRun = true;
#endif
  return hooks;
}

}  // namespace game

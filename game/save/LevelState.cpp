/*
 * Converts level states to their saved names and back. Parsing compares against ToString's own
 * output, so a new state must also join its loop.
 */
#include "game/save/LevelState.h"

std::string_view ToString(LevelState state) {
  switch (state) {
    case LevelState::Lock:
      return "Lock";
    case LevelState::Unlock:
      return "Unlock";
    case LevelState::Passed:
      return "Passed";
  }
  return "Lock";
}

std::optional<LevelState> ParseLevelState(std::string_view name) {
  for (LevelState state : {LevelState::Lock, LevelState::Unlock, LevelState::Passed})
    if (ToString(state) == name) return state;
  return std::nullopt;
}

/*
 * Looks state names up in one table by the enum's numeric value, so the table's order must match
 * the values 0 to 5.
 */
#include "game/state/EGameState.h"

namespace {
constexpr const char* kNames[] = {"None", "GamePrepare", "GamePlaying", "GameWin", "GameLose", "Shop"};
}

std::span<const char* const> EnumNames(EGameState) { return kNames; }

// The bounds are checked on the signed value, so negative values as well as those from 6 up give
// "?".
const char* ToString(EGameState state) {
  auto i = static_cast<int32_t>(state);
  return i >= 0 && i < static_cast<int32_t>(std::size(kNames)) ? kNames[i] : "?";
}

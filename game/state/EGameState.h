// EGameState: the game controller's states. Values are fixed (scene files and analytics use them).
#pragma once
#include <cstdint>
#include <span>

enum class EGameState : int32_t {
  None = 0,         // before the first level is ready
  GamePrepare = 1,  // a level is loaded and waits for the player to start
  GamePlaying = 2,
  GameWin = 3,
  GameLose = 4,
  Shop = 5,  // the shop screen over the prepared level
};

// Enumerator names in value order ("None", "GamePrepare", ...).
std::span<const char* const> EnumNames(EGameState);
// The enumerator's name, or its number as text for any other value.
const char* ToString(EGameState state);

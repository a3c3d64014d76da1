// EEventType: the event keys the game raises. Keys travel as plain integers; any integer is a valid
// key and these are the game's own. Values are fixed.
#pragma once
#include <cstdint>
#include <span>

enum class EEventType : int32_t {
  Debug_Info = 0,        // debug panel's info switch; param1: bool, the switch's new state
  Game_Prepare = 1,      // the controller entered GamePrepare; no parameters
  Game_Playing = 2,      // the controller entered GamePlaying; no parameters
  Game_Win = 3,          // the controller entered GameWin; no parameters
  Game_Lose = 4,         // the controller entered GameLose; no parameters
  System_Shop = 5,       // the controller entered Shop; no parameters
  Logic_AddItem = 6,     // param1: int32_t, the item's new count; param2: int32_t, the amount added
  Logic_ReduceItem = 7,  // param1: int32_t, the item's new count; param2: int32_t, the amount taken
};

std::span<const char* const> EnumNames(EEventType);

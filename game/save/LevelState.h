// A level's progress in the player record; saved by name ("Lock", "Unlock", "Passed").
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class LevelState : int32_t {
  Lock = 0,    // not yet open; every new level record starts here
  Unlock = 1,  // reached and playable
  Passed = 2,  // won at least once
};

std::string_view ToString(LevelState state);
// None for any other text: names are matched exactly.
std::optional<LevelState> ParseLevelState(std::string_view name);

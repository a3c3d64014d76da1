// Loads one table from the game's resources: "Data/" + the container's name ("Data/LEVEL"), read as
// one message of that container. A missing resource gives nullopt silently; a malformed one gives
// nullopt and one error line "can not Deserialize file <NAME> <reason>". Never a partial table.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/TovkaData.h"

namespace TovkaData {

class DataLoader {
 public:
  using ByteSource = std::function<std::optional<std::vector<uint8_t>>(std::string_view resourcePath)>;

  // T is LEVEL, ITEMS, ITEMS_TYPE or GAME_CONSTANT; bytes come from engine::Resources.
  template <class T>
  static std::optional<T> Load();
  // The same from another source of resource bytes (tools and tests).
  template <class T>
  static std::optional<T> Load(const ByteSource& source);
};

}  // namespace TovkaData

// The loaded item table, filled on first touch and kept for the life of the process.
// If the table cannot be loaded (the loader has logged why), Para is an empty map and Loaded() is false.
#pragma once
#include "game/data/TovkaData.h"

namespace TovkaData {

class DICT_ITEMS {
 public:
  static const ITEMS::Map& Para();
  static bool Loaded();
};

}  // namespace TovkaData

// The loaded level table, filled on first touch and kept for the life of the process.
// If the table cannot be loaded (the loader has logged why), Para is an empty map and Loaded() is
// false, so that callers that look levels up find nothing instead of reading through a missing map.
#pragma once
#include "game/data/TovkaData.h"

namespace TovkaData {

class DICT_LEVEL {
 public:
  static const LEVEL::Map& Para();
  static bool Loaded();
};

}  // namespace TovkaData

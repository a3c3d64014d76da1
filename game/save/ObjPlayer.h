// The root of the player record: everything that outlives a run of the game. Its public fields
// are the keys of the save file, in this order (PlayerJson.h).
#pragma once
#include <string>

#include "game/data/TovkaData.h"
#include "game/save/ObjBag.h"
#include "game/save/ObjBase.h"
#include "game/save/ObjLevels.h"

class ObjPlayer : public ObjBase {
 public:
  std::string name = "Player";      // never changed by the game
  std::string saveTimeStamp = "0";  // milliseconds since 1970 UTC, as decimal text: when Init last ran
  ObjBag bag;
  ObjLevels levels;

  // Stamps the time and merges the level and item tables into the record (loaded or new alike).
  void Init();
  void Init(const TovkaData::LEVEL::Map& levelTable, const TovkaData::ITEMS::Map& itemTable);

  bool operator==(const ObjPlayer&) const = default;
};

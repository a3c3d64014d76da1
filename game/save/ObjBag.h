// The player's items, one entry per item id in the order they were created.
// Pointers from GetItem stay valid until the next item is created or removed.
#pragma once
#include <cstdint>
#include <vector>

#include "game/data/TovkaData.h"
#include "game/save/ObjBase.h"
#include "game/save/ObjItem.h"

class ObjBag : public ObjBase {
 public:
  std::vector<ObjItem> items;

  // Adds every item of the item table the bag does not hold yet, with the table's initial count;
  // items already held keep their counts.
  void Init();
  void Init(const TovkaData::ITEMS::Map& itemTable);
  // Refuses (and logs) an id that is already in the bag.
  void CreateItem(int32_t id, int32_t init_count);
  ObjItem* GetItem(int32_t id);
  const ObjItem* GetItem(int32_t id) const;
  void RemoveItem(int32_t id);

  bool operator==(const ObjBag&) const = default;
};

// GameItemManager: the screens' way to the item table — an item's row, and its icon shown in an
// image widget (ATLAS and ICON of the row).
#pragma once
#include <cstdint>

#include "game/data/TovkaData.h"
#include "game/singletons/MonoSingleton.h"

namespace engine {
class Image;
}

class GameItemManager : public Tov::MonoSingleton<GameItemManager> {
 public:
  const char* TypeName() const override { return "GameItemManager"; }

  // The item table's row, or nullptr when the id has none.
  const TovkaData::ITEMS_DATA* GetItemData(int32_t id) const;
  // An id without a row, or a row whose sprite cannot be found, logs an error and leaves the image
  // as it was.
  void SetItemIcon(int32_t id, engine::Image& icon) const;
};

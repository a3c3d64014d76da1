/*
 * Finds item rows by id and puts a row's sprite into an image, returning early when either is
 * missing.
 */
#include "game/save/GameItemManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/data/DICT_ITEMS.h"
#include "game/logging/Debugger.h"
#include "game/util/ImageHelper.h"

BR_REGISTER_COMPONENT(GameItemManager);

const TovkaData::ITEMS_DATA* GameItemManager::GetItemData(int32_t id) const {
  const auto* entry = TovkaData::DICT_ITEMS::Para().Find(id);
  // The entry found may itself be empty, so both levels are tested before the row's address is
  // taken.
  return entry && *entry ? &**entry : nullptr;
}

void GameItemManager::SetItemIcon(int32_t id, engine::Image& icon) const {
  const TovkaData::ITEMS_DATA* item = GetItemData(id);
  if (!item) {
    Tov::Debugger::LogError("[Tovka] 道具表里没有这个道具 id={0}", id);
    return;
  }
  auto sprite = Tov::ImageHelper::GetSprite(item->ATLAS.value_or(""), item->ICON.value_or(""));
  if (!sprite) {
    Tov::Debugger::LogError("[Tovka] 道具图标不存在 id={0}", id);
    return;
  }
  icon.SetSprite(*sprite);
}

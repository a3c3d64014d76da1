/*
 * Fills and searches a flat list of items in which the id is an item's identity. Init feeds the
 * item table through CreateItem, whose check for an existing id lets it run again on a loaded bag
 * without touching the counts there. Lookups are linear scans; a missing id gives null from
 * GetItem and a log line from RemoveItem.
 */
#include "game/save/ObjBag.h"

#include <algorithm>

#include "game/data/DICT_ITEMS.h"
#include "game/logging/Debugger.h"

void ObjBag::Init() { Init(TovkaData::DICT_ITEMS::Para()); }

void ObjBag::Init(const TovkaData::ITEMS::Map& itemTable) {
  Tov::Debugger::LogDebug("[Tovka] 初始化背包，将items表的数据放到背包");
  for (const auto& [key, record] : itemTable)
    if (record) CreateItem(record->ID, record->INIT_COUNT);  // an id without a row has nothing to add
}

void ObjBag::CreateItem(int32_t id, int32_t init_count) {
  Tov::Debugger::Log("[Tovka] 创建背包道具 id={0}", id);
  if (GetItem(id)) {
    Tov::Debugger::Log("[Tovka] 创建背包道具失败 已经存在 id={0}", id);
    return;
  }
  items.emplace_back(id, init_count);
  Tov::Debugger::Log("[Tovka] 创建背包道具成功 id={0}", id);
}

ObjItem* ObjBag::GetItem(int32_t id) {
  auto it = std::find_if(items.begin(), items.end(), [id](const ObjItem& item) { return item.itemID == id; });
  return it == items.end() ? nullptr : &*it;
}

// The cast only reuses the search: the non-const version changes nothing, and the result is const
// again.
const ObjItem* ObjBag::GetItem(int32_t id) const { return const_cast<ObjBag*>(this)->GetItem(id); }

void ObjBag::RemoveItem(int32_t id) {
  Tov::Debugger::Log("[Tovka] 删除背包道具 id={0}", id);
  auto it = std::find_if(items.begin(), items.end(), [id](const ObjItem& item) { return item.itemID == id; });
  if (it == items.end()) {
    Tov::Debugger::Log("[Tovka] 删除背包道具失败 id={0}", id);
    return;
  }
  items.erase(it);
  Tov::Debugger::Log("[Tovka] 删除背包道具成功 id={0}", id);
}

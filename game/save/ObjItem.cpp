#include "game/save/ObjItem.h"

#include "game/save/ItemEvents.h"

void ObjItem::Add(int32_t amount) {
  // Wraps like the 32-bit counter it is rather than overflowing into undefined behaviour.
  count = static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(amount));
  ItemEvents::Raise(ItemEvents::Logic_AddItem, count, amount);
}

void ObjItem::Reduce(int32_t amount) {
  if (count < amount) return;
  count = static_cast<int32_t>(static_cast<uint32_t>(count) - static_cast<uint32_t>(amount));
  ItemEvents::Raise(ItemEvents::Logic_ReduceItem, count, amount);
}

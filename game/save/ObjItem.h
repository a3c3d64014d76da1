// One kind of item in the player's bag and how many the player has.
#pragma once
#include <cstdint>

#include "game/save/ObjBase.h"

class ObjItem : public ObjBase {
 public:
  int32_t itemID = 0;
  int32_t count = 0;

  ObjItem() = default;
  ObjItem(int32_t id, int32_t initCount) : itemID(id), count(initCount) {}

  // Adds without bounds or sign check, then raises Logic_AddItem (new count, amount) through the EventManager.
  void Add(int32_t amount);
  // Takes the amount only when there is that much (raising Logic_ReduceItem); otherwise does nothing.
  void Reduce(int32_t amount);
  bool IsEmpty() const { return count <= 0; }
  // Never enough while the count is 0, whatever the need.
  bool IsEnough(int32_t need) const { return count > 0 && count >= need; }

  bool operator==(const ObjItem&) const = default;
};

#include "game/data/DICT_ITEMS.h"

#include "game/data/DataLoader.h"

namespace TovkaData {

namespace {

struct Holder {
  std::optional<ITEMS> table = DataLoader::Load<ITEMS>();
  ITEMS::Map empty;
};

// A function-local static: loaded exactly once, on first touch, even from several threads.
const Holder& Get() {
  static const Holder holder;
  return holder;
}

}  // namespace

const ITEMS::Map& DICT_ITEMS::Para() {
  const Holder& h = Get();
  return h.table ? h.table->Para : h.empty;
}

bool DICT_ITEMS::Loaded() { return Get().table.has_value(); }

}  // namespace TovkaData

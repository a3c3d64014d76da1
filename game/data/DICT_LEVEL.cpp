#include "game/data/DICT_LEVEL.h"

#include "game/data/DataLoader.h"

namespace TovkaData {

namespace {

struct Holder {
  std::optional<LEVEL> table = DataLoader::Load<LEVEL>();
  LEVEL::Map empty;
};

// A function-local static: loaded exactly once, on first touch, even from several threads.
const Holder& Get() {
  static const Holder holder;
  return holder;
}

}  // namespace

const LEVEL::Map& DICT_LEVEL::Para() {
  const Holder& h = Get();
  return h.table ? h.table->Para : h.empty;
}

bool DICT_LEVEL::Loaded() { return Get().table.has_value(); }

}  // namespace TovkaData

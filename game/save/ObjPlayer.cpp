#include "game/save/ObjPlayer.h"

#include <chrono>

#include "game/data/DICT_ITEMS.h"
#include "game/data/DICT_LEVEL.h"

namespace {

// TODO(Tov::TimeHelper): use Tov::TimeHelper::GetTimeStamp() once game/framework has it.
std::string TimeStamp() {
  using namespace std::chrono;
  return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

void ObjPlayer::Init() { Init(TovkaData::DICT_LEVEL::Para(), TovkaData::DICT_ITEMS::Para()); }

void ObjPlayer::Init(const TovkaData::LEVEL::Map& levelTable, const TovkaData::ITEMS::Map& itemTable) {
  saveTimeStamp = TimeStamp();
  levels.Init(levelTable);
  bag.Init(itemTable);
}

// The player model merged with tables and changed by play.
#include <gtest/gtest.h>

#include <tuple>

#include "game/events/EventManager.h"
#include "game/save/ObjPlayer.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using LogCapture = test_support::GameLogCapture;

// Ids shared by the tests below; the expected log texts spell some of them out as digits, so a
// changed id must be changed there too.
constexpr int32_t kCoin = 2010101;
constexpr int32_t kLevel1 = 3010101, kLevel2 = 3010102, kLevel3 = 3010103;

// Builds a level table from (id, next id) pairs, adding the rows in the order given. That order
// matters, since the tests expect new records to follow it. A next id of 0 marks the last level.
TovkaData::LEVEL::Map Levels(std::initializer_list<std::pair<int32_t, int32_t>> idAndNext) {
  TovkaData::LEVEL::Map table;
  for (auto [id, next] : idAndNext) {
    TovkaData::LEVEL_DATA row;
    row.ID = id;
    row.NEXT_ID = next;
    table.Add(id, row);
  }
  return table;
}

// Does the same for items; the second number is the count that a newly created bag item starts
// with.
TovkaData::ITEMS::Map Items(std::initializer_list<std::pair<int32_t, int32_t>> idAndInitCount) {
  TovkaData::ITEMS::Map table;
  for (auto [id, initCount] : idAndInitCount) {
    TovkaData::ITEMS_DATA row;
    row.ID = id;
    row.INIT_COUNT = initCount;
    table.Add(id, row);
  }
  return table;
}

// Reduces the records to id and state in stored order, so one comparison checks which levels
// exist, how they are ordered and what state each is in.
std::vector<std::pair<int32_t, LevelState>> States(const ObjLevels& levels) {
  std::vector<std::pair<int32_t, LevelState>> states;
  for (const ObjLevelRecord& r : levels.levels) states.emplace_back(r.levelID, r.levelState);
  return states;
}

// Records the item events the event manager delivers while it lives.
class ItemEventLog {
 public:
  // The listeners capture this object's address, so a log must stay where it was built while
  // events arrive.
  ItemEventLog() {
    for (EEventType key : {EEventType::Logic_AddItem, EEventType::Logic_ReduceItem})
      EventManager::Instance().AddListener(key, [this](IEvent& e) {
        // std::any_cast throws when the stored type is not exactly int32_t, so this line also pins
        // the type of both event parameters.
        events.emplace_back(e.GetKey(), std::any_cast<int32_t>(e.GetParam1()), std::any_cast<int32_t>(e.GetParam2()));
        return true;
      });
  }
  std::vector<std::tuple<int32_t, int32_t, int32_t>> events;
};

constexpr int32_t kAdd = static_cast<int32_t>(EEventType::Logic_AddItem);
constexpr int32_t kReduce = static_cast<int32_t>(EEventType::Logic_ReduceItem);

// Starts from an empty model, so the records come from the table alone: every level is locked at
// first, even the current one. Each pass then marks the current level, moves to its next id,
// unlocks that level and saves once.
TEST(PlayerModel, ANewModelPlaysThroughTheLevelsInTableOrder) {
  const auto levelTable = Levels({{kLevel1, kLevel2}, {kLevel2, kLevel3}, {kLevel3, 0}});
  ObjPlayer player;
  player.Init(levelTable, Items({{kCoin, 100}}));
  EXPECT_EQ(player.levels.currentLevelID, kLevel1);
  EXPECT_EQ(States(player.levels),
            (std::vector<std::pair<int32_t, LevelState>>{
                {kLevel1, LevelState::Lock}, {kLevel2, LevelState::Lock}, {kLevel3, LevelState::Lock}}));
  EXPECT_EQ(player.bag.items, std::vector<ObjItem>{ObjItem(kCoin, 100)});
  EXPECT_NE(player.saveTimeStamp, "0");

  // Counts the calls of the save callback, which LevelPassed makes only when it moves on to
  // another level.
  int saves = 0;
  auto save = [&] { ++saves; };
  ASSERT_TRUE(player.levels.LevelPassed(0, levelTable, save));
  EXPECT_EQ(player.levels.currentLevelID, kLevel2);
  EXPECT_EQ(States(player.levels),
            (std::vector<std::pair<int32_t, LevelState>>{
                {kLevel1, LevelState::Passed}, {kLevel2, LevelState::Unlock}, {kLevel3, LevelState::Lock}}));
  EXPECT_EQ(saves, 1);

  // Passes level 2, which brings the saves to 2 and makes level 3 current. The log capture starts
  // after this call, so it sees only the last pass.
  ASSERT_TRUE(player.levels.LevelPassed(0, levelTable, save));
  LogCapture log;
  ASSERT_TRUE(player.levels.LevelPassed(0, levelTable, save));  // the last level
  EXPECT_TRUE(log.Contains("[Tovka] 这是最后一关 3010103"));
  EXPECT_EQ(player.levels.currentLevelID, kLevel3);
  EXPECT_EQ(player.levels.GetLevel(kLevel3)->levelState, LevelState::Passed);
  // Still 2: the last level has next id 0, so passing it returns true and marks it, but neither
  // moves on nor saves.
  EXPECT_EQ(saves, 2);
}

// Init merges by id. Records already loaded keep their values and places, even when the table has
// dropped them, and ids found only in the tables are appended behind them.
TEST(PlayerModel, ALoadedModelKeepsItsProgressAndGainsWhatTheTablesAdded) {
  ObjPlayer player;
  player.levels.levels = {ObjLevelRecord(kLevel1), ObjLevelRecord(4000001)};  // 4000001 left the table
  player.levels.levels[0].levelState = LevelState::Passed;
  player.bag.items = {ObjItem(kCoin, 700)};
  LogCapture log;
  player.Init(Levels({{kLevel1, kLevel2}, {kLevel2, 0}}), Items({{kCoin, 100}, {2020202, 5}}));

  EXPECT_EQ(player.levels.currentLevelID, kLevel1);  // 0 in the file
  EXPECT_EQ(States(player.levels),
            (std::vector<std::pair<int32_t, LevelState>>{
                {kLevel1, LevelState::Passed}, {4000001, LevelState::Lock}, {kLevel2, LevelState::Lock}}));
  // The coin keeps its 700 rather than the table's 100, while the item that had no entry starts
  // with its initial count of 5.
  EXPECT_EQ(player.bag.items, (std::vector<ObjItem>{ObjItem(kCoin, 700), ObjItem(2020202, 5)}));
  // A row whose id is already present is reported as a failed creation. In a merge that is the
  // normal outcome, and it is what keeps the loaded values.
  EXPECT_TRUE(log.Contains("[Tovka] 创建关卡失败 已经存在 id=3010101"));
  EXPECT_TRUE(log.Contains("[Tovka] 创建背包道具失败 已经存在 id=2010101"));
  EXPECT_TRUE(log.Contains("[Tovka] 根据levels数据表创建关卡数据"));
  EXPECT_TRUE(log.Contains("[Tovka] 初始化背包，将items表的数据放到背包"));
}

// The two missing pieces end differently: without a record for the current level the call returns
// false, without a table row it returns true.
TEST(PlayerModel, LevelPassedWithoutARecordOrATableRow) {
  int saves = 0;
  auto save = [&] { ++saves; };
  ObjLevels noRecord;
  noRecord.currentLevelID = kLevel1;
  EXPECT_FALSE(noRecord.LevelPassed(0, Levels({{kLevel1, kLevel2}}), save));
  // The failed call must not create the missing record as a side effect.
  EXPECT_TRUE(noRecord.levels.empty());

  // The current level was removed from the table: passed, but nowhere to go and nothing saved.
  ObjLevels noRow;
  noRow.CreateLevel(kLevel1);
  noRow.currentLevelID = kLevel1;
  LogCapture log;
  EXPECT_TRUE(noRow.LevelPassed(0, Levels({{kLevel2, 0}}), save));
  EXPECT_EQ(noRow.GetLevel(kLevel1)->levelState, LevelState::Passed);
  EXPECT_EQ(noRow.currentLevelID, kLevel1);
  EXPECT_EQ(saves, 0);
  // at(0) throws when no line matches, so a missing message fails the test instead of reading past
  // the end.
  EXPECT_EQ(log.Matching("3010101").at(0).type, engine::LogType::Error);
}

// An event carries the count after the change and then the amount: taking 300 from 300 gives
// (kReduce, 0, 300). Taking 500 from 300 is refused as a whole, so the count stays 300 and no
// event is sent.
TEST(PlayerModel, ItemCountsAndTheirEvents) {
  struct Case {
    int32_t start;
    bool add;
    int32_t amount;
    int32_t end;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> events;
  };
  const Case cases[] = {
      {300, false, 500, 300, {}},
      {300, false, 300, 0, {{kReduce, 0, 300}}},
      {0, true, 2000, 2000, {{kAdd, 2000, 2000}}},
      {10, true, -4, 6, {{kAdd, 6, -4}}},  // no sign check
  };
  for (const Case& c : cases) {
    // Each case gets its own engine and reset game state. The log comes after it, because its
    // constructor already uses the event manager.
    save_test::RunningEngine engine;
    ItemEventLog events;
    ObjItem item(kCoin, c.start);
    c.add ? item.Add(c.amount) : item.Reduce(c.amount);
    EXPECT_EQ(item.count, c.end) << c.start << (c.add ? " + " : " - ") << c.amount;
    EXPECT_EQ(events.events, c.events) << c.start << (c.add ? " + " : " - ") << c.amount;
  }
  EXPECT_TRUE(ObjItem(kCoin, 0).IsEmpty());
  // An empty item is not enough even for an amount of 0, so the check is more than count >=
  // amount.
  EXPECT_FALSE(ObjItem(kCoin, 0).IsEnough(0));
  EXPECT_TRUE(ObjItem(kCoin, 5).IsEnough(5));
  EXPECT_FALSE(ObjItem(kCoin, 5).IsEnough(6));
}

// Creating an id twice keeps the first record: the coin stays at 1, not 9. Removing an unknown id
// only logs a failure and leaves the other items alone.
TEST(PlayerModel, RecordsAreUniquePerIdAndScoresKeepTheBest) {
  ObjBag bag;
  bag.CreateItem(kCoin, 1);
  bag.CreateItem(kCoin, 9);
  EXPECT_EQ(bag.items, std::vector<ObjItem>{ObjItem(kCoin, 1)});
  LogCapture log;
  bag.RemoveItem(999);
  bag.RemoveItem(kCoin);
  EXPECT_TRUE(bag.items.empty());
  EXPECT_TRUE(log.Contains("[Tovka] 删除背包道具失败 id=999"));
  EXPECT_TRUE(log.Contains("[Tovka] 删除背包道具成功 id=2010101"));

  ObjLevels levels;
  // Points at the record held by levels. Its last use comes before the second level is created, so
  // the test does not depend on records staying in place as more are added.
  ObjLevelRecord* first = levels.CreateLevel(kLevel1);
  first->bestScore = 8;
  EXPECT_EQ(levels.CreateLevel(kLevel1), first);
  // The score follows the latest result while the best only rises: 5 gives (5, 8), then 9 gives
  // (9, 9).
  first->UpdateScore(5);
  EXPECT_EQ(std::make_pair(first->score, first->bestScore), std::make_pair(5, 8));
  first->UpdateScore(9);
  EXPECT_EQ(std::make_pair(first->score, first->bestScore), std::make_pair(9, 9));

  // Unlocking needs an existing record and does not create one. When it succeeds it also makes
  // that level the current one.
  EXPECT_FALSE(levels.LevelUnlock(kLevel2));
  levels.CreateLevel(kLevel2);
  EXPECT_TRUE(levels.LevelUnlock(kLevel2));
  EXPECT_EQ(levels.currentLevelID, kLevel2);
  EXPECT_EQ(levels.GetLevel(kLevel2)->levelState, LevelState::Unlock);
}

}  // namespace

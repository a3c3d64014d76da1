// The player record's JSON: exact key order, and what a reader does with unknown, missing and
// mistyped values.
#include <gtest/gtest.h>

#include "game/save/PlayerJson.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using nlohmann::ordered_json;

// Compares the player record's JSON with a shared vector document and probes how strictly the
// reader treats its input. Unknown keys are skipped and most missing ones keep their defaults,
// while a value of the wrong type makes parsing throw. This record has to match the document value
// for value, because the first test compares in both directions.
ObjPlayer VectorPlayer() {
  ObjPlayer player;
  player.saveTimeStamp = "1700000000000";
  player.bag.items = {ObjItem(2010101, 700)};
  player.levels.levels = {ObjLevelRecord(3010101), ObjLevelRecord(3010102)};
  player.levels.levels[0].levelState = LevelState::Passed;
  player.levels.levels[1].levelState = LevelState::Unlock;
  player.levels.currentLevelID = 3010102;
  return player;
}

ObjPlayer Parse(const std::string& json) { return ParsePlayerJson(json); }

TEST(PlayerJson, WritesAndReadsTheVectorDocumentExactly) {
  const std::string json = save_test::ReadBytes(save_test::SharedVector("vector1.json"));
  // The comparison is of whole texts, so key order and spacing count as well as the values.
  EXPECT_EQ(PlayerJsonText(VectorPlayer()), json);
  EXPECT_EQ(Parse(json), VectorPlayer());
}

TEST(PlayerJson, IgnoresUnknownKeysAndKeepsDefaultsForMissingOnes) {
  ObjPlayer expected;
  expected.levels.levels = {ObjLevelRecord(7)};
  // The item in the text has no itemID, so it keeps 0 while the count of 3 is read.
  expected.bag.items = {ObjItem(0, 3)};
  EXPECT_EQ(Parse(R"({"extra":[1,{"x":null}],"bag":{"items":[{"count":3,"colour":"red"}],"more":1},)"
                  R"("levels":{"levels":[{"levelID":7,"note":"hi"}]}})"),
            expected);
  EXPECT_EQ(Parse("{}"), ObjPlayer());
  EXPECT_EQ(Parse(R"({"name":"玩家 😀"})").name, "玩家 😀");
}

TEST(PlayerJson, RefusesValuesOfTheWrongType) {
  // The two large counts lie one step outside the int32 range, at 2147483647 + 1 and -2147483648 -
  // 1. A level must carry its levelID, unlike an item, whose itemID may be missing.
  const char* cases[] = {
      R"([])",
      R"({"name":5})",
      R"({"name":null})",
      R"({"saveTimeStamp":1700000000000})",
      R"({"bag":[]})",
      R"({"bag":{"items":{}}})",
      R"({"bag":{"items":[7]}})",
      R"({"bag":{"items":[{"count":"3"}]}})",
      R"({"bag":{"items":[{"count":3.5}]}})",
      R"({"bag":{"items":[{"count":2147483648}]}})",
      R"({"bag":{"items":[{"count":-2147483649}]}})",
      R"({"bag":{"items":[{"itemID":true}]}})",
      R"({"levels":{"currentLevelID":"3010101"}})",
      R"({"levels":{"levels":[{"score":1}]}})",  // no levelID
      R"({"levels":{"levels":[{"levelID":1,"levelState":2}]}})",
      R"({"levels":{"levels":[{"levelID":1,"levelState":"passed"}]}})",
  };
  for (const char* json : cases) EXPECT_THROW(Parse(json), std::exception) << json;
  // The lowest int32 value itself is still accepted, so the range check is not off by one at that
  // end.
  EXPECT_EQ(Parse(R"({"bag":{"items":[{"count":-2147483648}]}})").bag.items[0].count, INT32_MIN);
}

}  // namespace

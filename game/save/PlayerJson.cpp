/*
 * Turns the player record into ordered JSON and back. Writing goes through the to_json overloads,
 * which the JSON library finds by argument type, so a player pulls in its bag and levels, and
 * these their elements. Reading walks the tree by hand from from_json, with small helpers that
 * leave a field alone when its key is absent and throw when the value does not fit. A path string
 * travels down with them so that the error names the exact spot.
 */
#include "game/save/PlayerJson.h"

#include <limits>
#include <stdexcept>
#include <string>

using nlohmann::ordered_json;

namespace {

[[noreturn]] void Refuse(const std::string& path, const char* expected) {
  throw std::runtime_error("\"" + path + "\" is not " + expected);
}

const ordered_json* Find(const ordered_json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void RequireObject(const ordered_json& json, const std::string& path) {
  if (!json.is_object()) Refuse(path.empty() ? "(document)" : path, "an object");
}

void Read(const ordered_json& object, const char* key, const std::string& path, int32_t& field) {
  const ordered_json* value = Find(object, key);
  // Only an absent key keeps the default; a key holding null goes on to the type checks and is
  // refused.
  if (!value) return;
  const std::string where = path + key;
  // Unsigned values must be tested first, since is_number_integer is true for them as well. Above
  // the signed 64-bit range, get<int64_t> would wrap them and could slip past the check below.
  // Here 2147483647 passes and 2147483648 is refused.
  if (value->is_number_unsigned()) {
    if (value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      Refuse(where, "a 32-bit integer");
  } else if (value->is_number_integer()) {
    const int64_t n = value->get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      Refuse(where, "a 32-bit integer");
  } else {
    // Floating-point numbers end up here too, so 5.0 is refused although its value is whole.
    Refuse(where, "an integer");
  }
  field = static_cast<int32_t>(value->get<int64_t>());
}

void Read(const ordered_json& object, const char* key, const std::string& path, std::string& field) {
  const ordered_json* value = Find(object, key);
  if (!value) return;
  if (!value->is_string()) Refuse(path + key, "a string");
  field = value->get<std::string>();
}

void Read(const ordered_json& object, const char* key, const std::string& path, LevelState& field) {
  const ordered_json* value = Find(object, key);
  if (!value) return;
  const std::optional<LevelState> state =
      value->is_string() ? ParseLevelState(value->get_ref<const std::string&>()) : std::nullopt;
  // A value that is no string and a name that is unknown both arrive here as an empty optional.
  if (!state) Refuse(path + key, "\"Lock\", \"Unlock\" or \"Passed\"");
  field = *state;
}

// Calls readElement(element, elementPath) for each element of the array under `key`, if present.
template <class ReadElement>
void ReadArray(const ordered_json& object, const char* key, const std::string& path, ReadElement readElement) {
  const ordered_json* value = Find(object, key);
  if (!value) return;
  const std::string where = path + key;
  if (!value->is_array()) Refuse(where, "an array");
  for (std::size_t i = 0; i < value->size(); ++i) {
    // For the first bag item this gives "bag.items[0]"; the dot added below makes it a prefix, so
    // a bad count is reported as "bag.items[0].count".
    const std::string elementPath = where + "[" + std::to_string(i) + "]";
    RequireObject((*value)[i], elementPath);
    readElement((*value)[i], elementPath + ".");
  }
}

void ReadBag(const ordered_json& json, const std::string& path, ObjBag& bag) {
  // Emptied first so that the result holds just the file's items; without an "items" key the bag
  // stays empty.
  bag.items.clear();
  ReadArray(json, "items", path, [&](const ordered_json& element, const std::string& at) {
    ObjItem& item = bag.items.emplace_back();
    Read(element, "itemID", at, item.itemID);
    Read(element, "count", at, item.count);
  });
}

void ReadLevels(const ordered_json& json, const std::string& path, ObjLevels& levels) {
  levels.levels.clear();
  ReadArray(json, "levels", path, [&](const ordered_json& element, const std::string& at) {
    // Checked separately because Read accepts a missing key and would leave the placeholder id 0
    // from the next line.
    if (!Find(element, "levelID")) throw std::runtime_error("\"" + at + "levelID\" is missing");
    ObjLevelRecord record(0);
    Read(element, "levelID", at, record.levelID);
    Read(element, "score", at, record.score);
    Read(element, "bestScore", at, record.bestScore);
    Read(element, "levelState", at, record.levelState);
    levels.levels.push_back(record);
  });
  Read(json, "currentLevelID", path, levels.currentLevelID);
}

// Reads the sub-object under `key` into `field` when present.
template <class Record, class ReadRecord>
void ReadChild(const ordered_json& object, const char* key, const std::string& path, Record& field,
               ReadRecord readRecord) {
  const ordered_json* value = Find(object, key);
  if (!value) return;
  const std::string where = path + key;
  RequireObject(*value, where);
  readRecord(*value, where + ".", field);
}

}  // namespace

void to_json(ordered_json& json, const ObjItem& item) {
  json = ordered_json::object();
  json["itemID"] = item.itemID;
  json["count"] = item.count;
}

void to_json(ordered_json& json, const ObjBag& bag) {
  json = ordered_json::object();
  json["items"] = bag.items;
}

void to_json(ordered_json& json, const ObjLevelRecord& record) {
  json = ordered_json::object();
  json["levelID"] = record.levelID;
  json["score"] = record.score;
  json["bestScore"] = record.bestScore;
  json["levelState"] = ToString(record.levelState);
}

void to_json(ordered_json& json, const ObjLevels& levels) {
  json = ordered_json::object();
  json["levels"] = levels.levels;
  json["currentLevelID"] = levels.currentLevelID;
}

void to_json(ordered_json& json, const ObjPlayer& player) {
  json = ordered_json::object();
  json["name"] = player.name;
  json["saveTimeStamp"] = player.saveTimeStamp;
  json["bag"] = player.bag;
  json["levels"] = player.levels;
}

void from_json(const ordered_json& json, ObjPlayer& player) {
  RequireObject(json, "");
  // Fills a fresh record and moves it over at the end, so an exception part-way leaves the
  // caller's player unchanged, and absent keys take the defaults rather than the caller's old
  // values.
  ObjPlayer read;
  Read(json, "name", "", read.name);
  Read(json, "saveTimeStamp", "", read.saveTimeStamp);
  ReadChild(json, "bag", "", read.bag, ReadBag);
  ReadChild(json, "levels", "", read.levels, ReadLevels);
  player = std::move(read);
}

ObjPlayer ParsePlayerJson(std::string_view json) { return nlohmann::ordered_json::parse(json).get<ObjPlayer>(); }

std::string PlayerJsonText(const ObjPlayer& player) { return nlohmann::ordered_json(player).dump(); }

// The player record as the save facility reads and writes it (SaveGame::Load and Save): JSON text
// parsed, then read as an ObjPlayer; a record written back as compact JSON.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/FuzzExpect.h"
#include "game/save/ObjPlayer.h"
#include "game/save/PlayerJson.h"

namespace fuzz {

// The record, or nothing when the text is not JSON or the record refuses it (PlayerJson.h: a JSON
// error, or std::runtime_error naming the key). Any other exception escapes and counts as a fault.
inline std::optional<ObjPlayer> ReadRecord(std::string_view json) {
  try {
    return nlohmann::ordered_json::parse(json).get<ObjPlayer>();
  } catch (const nlohmann::json::exception&) {
  } catch (const std::runtime_error&) {
  }
  return std::nullopt;
}

inline std::string WriteRecord(const ObjPlayer& record) { return nlohmann::ordered_json(record).dump(); }

// A record the game has read writes JSON that reads as the same record and writes the same JSON.
inline void ExpectRecordRoundTrips(const ObjPlayer& record) {
  const std::string json = WriteRecord(record);
  const std::optional<ObjPlayer> again = ReadRecord(json);
  Expect(again.has_value(), "a record's own JSON is refused: " + json);
  Expect(*again == record, "a record's own JSON reads as another record: " + json);
  Expect(WriteRecord(*again) == json, "a record read back writes other JSON: " + json);
}

}  // namespace fuzz

// The player record as the save file's JSON: one object per record, keys in declaration order,
// levelState by name, no type markers. Reading is lenient about what it does not know and strict
// about what it does: unknown keys are ignored, a missing key keeps the record's default, and a
// value of the wrong JSON type (or out of range) throws, which makes the whole file unreadable so
// that the backup is tried instead. A level record without its levelID is unreadable too: it has
// no default to fall back on.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/save/ObjPlayer.h"

void to_json(nlohmann::ordered_json& json, const ObjItem& item);
void to_json(nlohmann::ordered_json& json, const ObjBag& bag);
void to_json(nlohmann::ordered_json& json, const ObjLevelRecord& record);
void to_json(nlohmann::ordered_json& json, const ObjLevels& levels);
void to_json(nlohmann::ordered_json& json, const ObjPlayer& player);

// Throws std::runtime_error naming the offending key.
void from_json(const nlohmann::ordered_json& json, ObjPlayer& player);

// The record in a save file's JSON text, read as the save facility reads it: throws on text that is
// no JSON (nlohmann::json::exception) and on JSON the record refuses (std::runtime_error). For tools
// and fuzzing: with engine::DecodeSaveFile, a save file's bytes to its record.
ObjPlayer ParsePlayerJson(std::string_view json);
// The compact text the save facility writes for the record.
std::string PlayerJsonText(const ObjPlayer& player);

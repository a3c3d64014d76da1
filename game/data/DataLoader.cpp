/*
 * Fetches a table's bytes by its type name and decodes them in one step. The overload without
 * arguments passes engine resources as the source, so both forms share the same path. The source
 * runs before the try block, so an exception it throws reaches the caller instead of becoming
 * nullopt.
 */
#include "game/data/DataLoader.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/TovkaDataSerializer.h"

namespace TovkaData {

template <class T>
std::optional<T> DataLoader::Load() {
  return Load<T>([](std::string_view path) { return engine::Resources::LoadBytes(path); });
}

template <class T>
std::optional<T> DataLoader::Load(const ByteSource& source) {
  const std::string name(T::TypeName);
  std::optional<std::vector<uint8_t>> bytes = source("Data/" + name);
  if (!bytes) return std::nullopt;
  try {
    return TovkaDataSerializer::Deserialize<T>(*bytes);
  } catch (const std::exception& e) {
    // The platform's error log rather than Tov::Debugger: the line is printed whatever the façade's
    // switches say, and the façade's hook still copies it to Debug.log.
    engine::Debug::LogError("can not Deserialize file " + name + " " + e.what());
    return std::nullopt;
  }
}

// The template bodies are visible in this translation unit alone, so a further table type needs
// its own pair of instantiations here or its callers will not link.
template std::optional<LEVEL> DataLoader::Load<LEVEL>();
template std::optional<ITEMS> DataLoader::Load<ITEMS>();
template std::optional<ITEMS_TYPE> DataLoader::Load<ITEMS_TYPE>();
template std::optional<GAME_CONSTANT> DataLoader::Load<GAME_CONSTANT>();
template std::optional<LEVEL> DataLoader::Load<LEVEL>(const ByteSource&);
template std::optional<ITEMS> DataLoader::Load<ITEMS>(const ByteSource&);
template std::optional<ITEMS_TYPE> DataLoader::Load<ITEMS_TYPE>(const ByteSource&);
template std::optional<GAME_CONSTANT> DataLoader::Load<GAME_CONSTANT>(const ByteSource&);

}  // namespace TovkaData

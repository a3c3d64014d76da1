/*
 * Returns a file's YAML document, parsing only when the text differs from the kept copy.
 */
#include "engine/scene/ParsedFileCache.h"

#include <algorithm>

#include "engine/core/AssetFile.h"
#include "engine/scene/SceneFile.h"

namespace engine {

YAML::Node ParsedFileCache::Document(const std::string& file) {
  std::string text;
  if (!AssetFile::ReadAll(file, text)) return SceneFile::Parse(file);  // says why, as a load would
  auto it = std::find_if(files_.begin(), files_.end(), [&](const Kept& k) { return k.file == file; });
  if (it != files_.end() && it->text == text) return it->doc;
  // The stale entry goes before parsing, so a changed file that fails to parse leaves nothing
  // behind.
  if (it != files_.end()) files_.erase(it);
  YAML::Node doc = SceneFile::ParseText(text, file);
  ++parses_;
  // Hits do not move an entry, so the one dropped is the earliest parsed, not the least used.
  if (files_.size() >= kMaxFiles) files_.erase(files_.begin());
  files_.push_back({file, std::move(text), doc});
  return doc;
}

void ParsedFileCache::Forget(const std::string& file) {
  std::erase_if(files_, [&](const Kept& k) { return k.file == file; });
}

}  // namespace engine

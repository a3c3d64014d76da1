// ParsedFileCache: scene and prefab files parsed once for the run. A level places the same prefabs
// many times, every level change loads the same UI scene again, and parsing YAML is the slowest step
// of a load. A kept document is handed out only while the file's text is the text it was parsed
// from: the file is read again and compared every time (reading is cheap, parsing is not), so an
// edited file is parsed again at once.
#pragma once
#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ParsedFileCache {
 public:
  static constexpr size_t kMaxFiles = 256;

  // The file's document, shared with later calls: read it or clone it, never build from it or
  // change it (a build may change the document it reads). Throws SceneLoadException as
  // SceneFile::Parse does; a file that fails is not kept.
  YAML::Node Document(const std::string& file);
  void Clear() { files_.clear(); }
  void Forget(const std::string& file);

  size_t size() const { return files_.size(); }
  uint64_t parses() const { return parses_; }

 private:
  struct Kept {
    std::string file;
    std::string text;
    YAML::Node doc;
  };
  std::vector<Kept> files_;  // most recently parsed last
  uint64_t parses_ = 0;
};

}  // namespace engine

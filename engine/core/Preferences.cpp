/*
 * Reads and rewrites a small YAML mapping of preferences, loading the file afresh on every call,
 * so no state is held between calls. Parse failures travel as YAML exceptions from Read to Get and
 * Set, which turn them into a warning and an empty or false result.
 */
#include "engine/core/Preferences.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The file as a mapping: a null node when absent or empty; throws YAML::Exception when it does not read.
YAML::Node Read(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return YAML::Node(YAML::NodeType::Map);
  YAML::Node root = YAML::LoadFile(path);
  if (root.IsNull()) return YAML::Node(YAML::NodeType::Map);
  // A list or a bare scalar at the top is valid YAML but has no keys, so it is reported like a
  // syntax error.
  if (!root.IsMap()) throw YAML::ParserException(root.Mark(), "expected one `key: value` a line");
  return root;
}

void Warn(const std::string& path, const YAML::Exception& e) {
  // yaml-cpp counts lines and columns from zero; editors count from one.
  Debug::LogWarning(fmt::format("Preferences: {}:{}:{}: {}", path, e.mark.line + 1, e.mark.column + 1, e.msg));
}

}  // namespace

std::string Preferences::Path() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt || rt->config().dataDir.empty()) return {};
  return (std::filesystem::path(rt->config().dataDir) / kFileName).string();
}

std::optional<std::string> Preferences::Get(std::string_view key, const std::string& path) {
  try {
    YAML::Node node = Read(path)[std::string(key)];
    if (!node) return std::nullopt;
    if (!node.IsScalar()) throw YAML::ParserException(node.Mark(), fmt::format("{} must be a plain value", key));
    return node.Scalar();
  } catch (const YAML::Exception& e) {
    Warn(path, e);
    return std::nullopt;
  }
}

bool Preferences::Set(std::string_view key, std::string_view value, const std::string& path) {
  if (path.empty()) return false;
  YAML::Node root;
  try {
    root = Read(path);
  } catch (const YAML::Exception& e) {
    Warn(path, e);
    return false;
  }
  root[std::string(key)] = std::string(value);
  YAML::Emitter out;
  out << root;
  const std::string temp = path + ".tmp";
  {
    std::ofstream file(temp, std::ios::trunc | std::ios::binary);
    // Loading drops YAML comments, so this heading is written anew each time.
    file << "# The player's preferences (language, sound switches), kept apart from the save.\n" << out.c_str() << "\n";
    // Flushing here brings out write errors, such as a full disk, before the rename can replace
    // the good file.
    if (!file.flush()) {
      Debug::LogWarning(fmt::format("Preferences: cannot write {}", temp));
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Debug::LogWarning(fmt::format("Preferences: cannot replace {}: {}", path, ec.message()));
    // This reuses `ec`, so the rename's error has to be logged first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Turns a resource name, with or without its extension, into a file under the assets folder's
 * Resources and loads it whole. LoadText builds on LoadBytes, which builds on Locate, so a
 * rejected name, an absent file and a failed read all end as nullopt.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <iterator>

#include "engine/core/AssetFile.h"
#include "engine/core/Paths.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Relative, no "..", no empty or dot components: a resource path can never leave Resources/.
bool IsSafeResourcePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // Equality is let through so that a trailing slash is caught: "a/" leaves start at 2, the size,
  // and the empty last part is refused.
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> Resources::Locate(std::string_view resourcePath) {
  if (!IsSafeResourcePath(resourcePath)) return std::nullopt;
  fs::path base = fs::path(CurrentAssetsDir()) / "Resources" / std::string(resourcePath);
  // Order matters: the name as given wins, and if both x.txt and x.json exist, "x" finds x.txt.
  static const char* const kExtensions[] = {"", ".bytes", ".txt", ".png", ".yaml", ".json"};
  for (const char* ext : kExtensions) {
    fs::path candidate = base;
    // Appends rather than replaces, so "map.v2" becomes "map.v2.txt".
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view resourcePath) {
  auto file = Locate(resourcePath);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (!AssetFile::ReadAll(*file, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  auto bytes = LoadBytes(resourcePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine

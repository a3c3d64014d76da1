/*
 * Builds atlases from a YAML description and an image, and hands out sprites that share ownership
 * of them. Find splits a reference and calls Load, which locates the file, consults the cache,
 * reads both files and passes them to Parse. Parse checks everything before returning, so a cached
 * atlas is complete and Load exposes it as const. A failed load is logged but not cached, so the
 * next request tries again.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb_image.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Keyed by the located YAML file, not by the requested path, so a short path and its "UI/" form
// that reach one file share one atlas. The map holds a strong reference to each atlas until
// ClearCache.
std::unordered_map<std::string, std::shared_ptr<const SpriteAtlas>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const SpriteAtlas>> cache;
  return cache;
}

// Needs exactly `count` finite numbers. On failure `out` may be partly written, so callers must
// give up on the entry.
bool ReadNumbers(const YAML::Node& node, float* out, size_t count) {
  if (!node.IsSequence() || node.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    try {
      out[i] = node[i].as<float>();
    } catch (const YAML::Exception&) {
      return false;
    }
    if (!std::isfinite(out[i])) return false;  // NaN passes every bounds check below
  }
  return true;
}

// Keeps the trailing slash so a file name can be appended directly: "UI/Common" gives "UI/", and
// "Common" gives an empty string.
std::string ParentDir(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// A sprite without an atlas gives an empty reference. Otherwise the atlas name is the path Load
// resolved, so a sprite asked for as "Common/Coin" may come back as "UI/Common/Coin".
SpriteRef Sprite::ref() const { return SpriteRef{atlas ? atlas->name() + "/" + name : std::string()}; }

// Stops at the first problem and returns null; the partly filled atlas is dropped with its
// shared_ptr. The image is decoded before the sprites are read because their rectangles are
// checked against its size.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view yaml, std::span<const uint8_t> image,
                                                std::string* error) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(yaml));
  } catch (const YAML::Exception& e) {
    if (error) *error = "line " + std::to_string(e.mark.line + 1) + ": " + e.msg;
    return nullptr;
  }
  if (!root.IsMap()) {
    if (error) *error = "the atlas description is not a map";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name_ = std::move(name);

  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which is why the copy below
  // takes w * h * 4 bytes. An empty file skips the decoder, so the message must not ask it for a
  // failure reason.
  stbi_uc* px = image.empty()
                    ? nullptr
                    : stbi_load_from_memory(image.data(), static_cast<int>(image.size()), &w, &h, &channels, 4);
  if (!px) {
    if (error)
      *error = std::string("the image does not decode: ") + (image.empty() ? "empty file" : stbi_failure_reason());
    return nullptr;
  }
  atlas->width_ = w;
  atlas->height_ = h;
  // Widened to size_t before multiplying, so a large image does not overflow int. The decoder's
  // buffer is copied first and then released with its own free function.
  atlas->pixels_.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(px);

  YAML::Node sprites = root["sprites"];
  if (sprites && !sprites.IsMap()) {
    if (error) *error = "'sprites' is not a map of names";
    return nullptr;
  }
  std::vector<std::pair<YAML::Node, YAML::Node>> entries;
  if (sprites)
    for (const auto& kv : sprites) entries.emplace_back(kv.first, kv.second);
  for (const auto& [key, def] : entries) {
    if (!key.IsScalar()) {
      if (error) *error = "line " + std::to_string(key.Mark().line + 1) + ": a sprite name must be a plain value";
      return nullptr;
    }
    std::string spriteName = key.Scalar();
    std::string where = "sprite '" + spriteName + "' (line " + std::to_string(key.Mark().line + 1) + ")";
    if (!def.IsMap()) {
      if (error) *error = where + ": expected {rect: [x, y, w, h]}";
      return nullptr;
    }
    for (const auto& field : def) {
      std::string name = field.first.IsScalar() ? field.first.Scalar() : std::string("?");
      // Unknown fields are refused so that a misspelt "border" is reported instead of silently
      // giving a sprite with no border.
      if (name != "rect" && name != "border") {
        if (error) *error = where + ": unknown field '" + name + "'";
        return nullptr;
      }
    }
    float r[4] = {}, b[4] = {};
    if (!ReadNumbers(def["rect"], r, 4)) {
      if (error) *error = where + ": 'rect' must be [x, y, width, height]";
      return nullptr;
    }
    // Touching the far edge is allowed: x 200 with width 64 fits an image 264 wide, since 264 >
    // 264 is false. Zero-sized rectangles are refused.
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > static_cast<float>(w) ||
        r[1] + r[3] > static_cast<float>(h)) {
      if (error)
        *error =
            where + ": the rectangle does not lie inside the " + std::to_string(w) + "x" + std::to_string(h) + " image";
      return nullptr;
    }
    if (def["border"]) {
      // Opposite borders may meet but not overlap: in a rectangle 64 wide, left 32 and right 32
      // pass, while 40 and 32 do not.
      if (!ReadNumbers(def["border"], b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > r[2] ||
          b[1] + b[3] > r[3]) {
        if (error) *error = where + ": 'border' must be [left, bottom, right, top] within the rectangle";
        return nullptr;
      }
    }
    if (!atlas->sprites_.emplace(spriteName, Entry{{r[0], r[1], r[2], r[3]}, {b[0], b[1], b[2], b[3]}}).second) {
      if (error) *error = where + ": the name is used twice";
      return nullptr;
    }
  }
  return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  std::string atlasPath(path);
  auto yamlFile = Resources::Locate(atlasPath + ".yaml");
  // The "UI/" retry is skipped for paths that already start with it. From here on atlasPath holds
  // the resolved form, which also names the image folder and the atlas.
  if (!yamlFile && atlasPath.rfind("UI/", 0) != 0) {
    atlasPath = "UI/" + atlasPath;
    yamlFile = Resources::Locate(atlasPath + ".yaml");
  }
  if (!yamlFile) {
    Debug::LogError("sprite atlas '" + std::string(path) + "' not found");
    return nullptr;
  }
  auto& cache = Cache();
  if (auto it = cache.find(*yamlFile); it != cache.end()) return it->second;

  auto yaml = Resources::LoadText(atlasPath + ".yaml");
  std::string imageName = BaseName(atlasPath) + ".png";
  std::string error;
  std::shared_ptr<SpriteAtlas> atlas;
  if (!yaml) {
    error = "cannot be read";
  } else {
    try {
      // The description is read here only for the image name, because Parse needs the image bytes
      // up front.
      YAML::Node root = YAML::Load(*yaml);
      if (root.IsMap() && root["image"]) imageName = root["image"].as<std::string>();
    } catch (const YAML::Exception&) {
      // Parse reports it with its line.
    }
    std::string imagePath = ParentDir(atlasPath) + imageName;
    auto bytes = Resources::LoadBytes(imagePath);
    if (!bytes) {
      error = "image '" + imagePath + "' not found";
    } else {
      atlas = Parse(atlasPath, *yaml, *bytes, &error);
    }
  }
  if (!atlas) {
    Debug::LogError("sprite atlas " + *yamlFile + ": " + error);
    return nullptr;
  }
  cache[*yamlFile] = atlas;
  return atlas;
}

std::optional<Sprite> SpriteAtlas::Find(std::string_view atlasPath, std::string_view spriteName) {
  auto atlas = Load(atlasPath);
  if (!atlas) return std::nullopt;
  auto sprite = atlas->GetSprite(spriteName);
  if (!sprite) Debug::LogError("sprite atlas '" + atlas->name() + "' has no sprite '" + std::string(spriteName) + "'");
  return sprite;
}

std::optional<Sprite> SpriteAtlas::Find(const SpriteRef& ref) {
  size_t slash = ref.path.rfind('/');
  // Splits at the last slash, so "UI/Common/Coin" gives "UI/Common" and "Coin". "Coin", "/Coin"
  // and "Common/" are refused because one half would be missing.
  if (slash == std::string::npos || slash == 0 || slash + 1 == ref.path.size()) {
    Debug::LogError("sprite reference '" + ref.path + "' is not of the form atlas/name");
    return std::nullopt;
  }
  return Find(std::string_view(ref.path).substr(0, slash), std::string_view(ref.path).substr(slash + 1));
}

// Drops only the cache's references; sprites still in use keep their atlas, and a later Load
// builds a separate object.
void SpriteAtlas::ClearCache() { Cache().clear(); }

// shared_from_this needs the atlas to be owned by a shared_ptr, as Parse arranges. A miss is not
// logged here; Find does that.
std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  if (it == sprites_.end()) return std::nullopt;
  return Sprite{shared_from_this(), it->first, it->second.rect, it->second.border};
}

// Names come out in sorted order, because the map is ordered.
std::vector<std::string> SpriteAtlas::spriteNames() const {
  std::vector<std::string> out;
  for (auto& [n, e] : sprites_) out.push_back(n);
  return out;
}

}  // namespace engine

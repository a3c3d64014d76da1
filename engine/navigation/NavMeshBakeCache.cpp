#include "engine/navigation/NavMeshBakeCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The settings as the bytes of their fields (no padding between them, unlike the struct).
std::vector<uint32_t> SettingsKey(const NavMeshBuildSettings& s) {
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return {bits(s.agentRadius),
          bits(s.agentHeight),
          bits(s.agentClimb),
          bits(s.agentSlope),
          bits(s.cellSize),
          bits(s.cellHeight),
          static_cast<uint32_t>(s.tileSize),
          static_cast<uint32_t>(s.maxObstacles)};
}

// FNV-1a, only to pass over entries that cannot match before comparing in full.
uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool CopyLayers(const BakedLayers& from, BakedLayers& to) {
  to = BakedLayers{};
  std::copy(from.origin, from.origin + 3, to.origin);
  to.maxY = from.maxY;
  to.tilesX = from.tilesX;
  to.tilesZ = from.tilesZ;
  to.layers.reserve(from.layers.size());
  for (const BakedTileLayer& layer : from.layers) {
    BakedTileLayer copy;
    copy.data.reset(static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(layer.size), DT_ALLOC_PERM)));
    if (!copy.data) return false;
    std::memcpy(copy.data.get(), layer.data.get(), static_cast<size_t>(layer.size));
    copy.size = layer.size;
    to.layers.push_back(std::move(copy));
  }
  return true;
}

uint64_t HashOf(const std::vector<uint32_t>& settings, const std::vector<float>& vertices,
                const std::vector<int>& triangles) {
  uint64_t h = 0xcbf29ce484222325ull;
  h = Mix(h, settings.data(), settings.size() * sizeof(uint32_t));
  h = Mix(h, vertices.data(), vertices.size() * sizeof(float));
  return Mix(h, triangles.data(), triangles.size() * sizeof(int));
}

}  // namespace

struct NavMeshBakeCache::Entry {
  uint64_t hash = 0;
  std::vector<uint32_t> settings;
  std::vector<float> vertices;
  std::vector<int> triangles;
  BakedLayers layers;

  bool Matches(uint64_t h, const std::vector<uint32_t>& s, const std::vector<float>& v,
               const std::vector<int>& t) const {
    return hash == h && settings == s && SameBytes(vertices, v) && SameBytes(triangles, t);
  }
};

NavMeshBakeCache::NavMeshBakeCache(size_t maxEntries) : maxEntries_(maxEntries) {}
NavMeshBakeCache::~NavMeshBakeCache() = default;

bool NavMeshBakeCache::Find(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, BakedLayers& out) {
  const std::vector<uint32_t> key = SettingsKey(settings);
  const uint64_t hash = HashOf(key, geometry.vertices(), geometry.triangles());
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& e) {
    return e->Matches(hash, key, geometry.vertices(), geometry.triangles());
  });
  if (it == entries_.end() || !CopyLayers((*it)->layers, out)) {
    out = BakedLayers{};
    ++misses_;
    return false;
  }
  std::rotate(it, it + 1, entries_.end());  // now the most recently used
  ++hits_;
  return true;
}

void NavMeshBakeCache::Keep(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                            const BakedLayers& layers) {
  if (maxEntries_ == 0) return;
  auto entry = std::make_unique<Entry>();
  entry->settings = SettingsKey(settings);
  entry->vertices = geometry.vertices();
  entry->triangles = geometry.triangles();
  entry->hash = HashOf(entry->settings, entry->vertices, entry->triangles);
  if (!CopyLayers(layers, entry->layers)) return;
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
    return e->Matches(entry->hash, entry->settings, entry->vertices, entry->triangles);
  });
  if (entries_.size() >= maxEntries_) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

void NavMeshBakeCache::Clear() { entries_.clear(); }

}  // namespace engine

// NavMeshBakeCache: the tile layers of the last few bakes, kept with the exact input they came
// from (geometry and settings), so that a level loaded again is not rasterised again. Recast's half
// of a bake is a function of that input alone; a kept result is handed out only when every vertex,
// triangle index and setting is bit for bit the same, never on a hash alone.
// With a directory, every bake is also kept there as a file (NavBakeFile) for later runs; a file
// that is damaged or was baked from other input is never used, and says so in one line.
// The bakes shipped with the game (made at build time, one file a level: "<name>.navbake" in a
// folder beside the assets, read only) are looked at before that directory; one that does not
// match the level as it is now (edited after the build) is never used either, and says so once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

struct NavMeshBakeInput;

class NavMeshBakeCache {
 public:
  static constexpr size_t kDefaultEntries = 4;
  explicit NavMeshBakeCache(size_t maxEntries = kDefaultEntries);
  ~NavMeshBakeCache();
  NavMeshBakeCache(const NavMeshBakeCache&) = delete;
  NavMeshBakeCache& operator=(const NavMeshBakeCache&) = delete;

  // Where bakes are kept between runs ("<data dir>/navmesh"); empty: in memory only.
  void SetDirectory(std::string directory) { directory_ = std::move(directory); }
  const std::string& directory() const { return directory_; }
  // The file a bake of this input is kept in (empty without a directory).
  std::string FileFor(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
  // Where the shipped bakes are ("<assets>/navmesh", or a build tree's); empty: none.
  void SetShippedDirectory(std::string directory) { shippedDirectory_ = std::move(directory); }
  const std::string& shippedDirectory() const { return shippedDirectory_; }
  // The shipped file of the level `name` (a plain name: letters, digits, '_', '-'); empty without a
  // shipped directory or for any other name.
  std::string ShippedFileFor(std::string_view name) const;

  // A copy of the layers baked from exactly this input (memory from dtAlloc, as a bake gives), from
  // memory, else from the shipped bake of the level `shippedName` (when given), else from the
  // directory; false when none is kept.
  bool Find(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, BakedLayers& out,
            std::string_view shippedName = {});
  // Keeps a copy of `layers`, baked from this input (and writes its file); the least recently used
  // entry in memory goes when full.
  void Keep(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, const BakedLayers& layers);
  // Keeps the Detour tiles built from the kept layers of this input beside them (in memory only),
  // so that the next build of the same input adds them instead of building them again.
  void KeepNavTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    const std::vector<BakedTileLayer>& navTiles);
  // Forgets what is in memory; files stay.
  void Clear();

  size_t size() const { return entries_.size(); }
  uint64_t hits() const { return hits_; }
  uint64_t fileHits() const { return fileHits_; }
  uint64_t shippedHits() const { return shippedHits_; }
  uint64_t misses() const { return misses_; }

 private:
  struct Entry;
  void Remember(std::unique_ptr<Entry> entry);
  // The layers of `file` when it holds a bake of exactly `input` (its hash `hash`); otherwise false
  // with `why` set when the file is there but not usable (empty when there is no file).
  bool ReadFile(const std::string& file, const NavMeshBakeInput& input, uint64_t hash, BakedLayers& out,
                std::string& why);
  std::vector<std::unique_ptr<Entry>> entries_;  // most recently used last
  size_t maxEntries_;
  std::string directory_;
  std::string shippedDirectory_;
  std::set<std::string> refusedShipped_;  // said once a run, then passed over
  uint64_t hits_ = 0;
  uint64_t fileHits_ = 0;
  uint64_t shippedHits_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace engine

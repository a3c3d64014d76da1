/*
 * Keeps baked navigation layers in memory and on disk, keyed by the geometry and settings they
 * were baked from. Find tries memory, then the shipped file, then the cache directory, and
 * ReadFile puts what it loads into memory; after a miss the caller can hand its own bake to Keep.
 * A hash picks the candidate and the whole input is then compared, so two inputs with one hash are
 * not confused. `entries_` runs from least to most recently used, and layers are copied in and
 * out, so callers and cache own separate buffers.
 */
#include "engine/navigation/NavMeshBakeCache.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/navigation/NavBakeFile.h"

namespace engine {

namespace {

// Clones every buffer with dtAlloc. On a failed allocation `to` holds only the tiles copied so
// far, so callers must clear or drop it.
bool CopyTiles(const std::vector<BakedTileLayer>& from, std::vector<BakedTileLayer>& to) {
  to.clear();
  to.reserve(from.size());
  for (const BakedTileLayer& tile : from) {
    BakedTileLayer copy;
    copy.data.reset(static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(tile.size), DT_ALLOC_PERM)));
    if (!copy.data) return false;
    std::memcpy(copy.data.get(), tile.data.get(), static_cast<size_t>(tile.size));
    copy.size = tile.size;
    to.push_back(std::move(copy));
  }
  return true;
}

// Copies field by field because the tile buffers need cloning; a field added to BakedLayers has to
// be added here as well.
bool CopyLayers(const BakedLayers& from, BakedLayers& to) {
  to = BakedLayers{};
  std::copy(from.origin, from.origin + 3, to.origin);
  to.maxY = from.maxY;
  to.tilesX = from.tilesX;
  to.tilesZ = from.tilesZ;
  return CopyTiles(from.layers, to.layers) && CopyTiles(from.navTiles, to.navTiles);
}

// Pads the hash to 16 hex digits: 0x2a gives 000000000000002a.navbake, which with its terminator
// takes 25 of the 32 bytes.
std::string FileName(uint64_t hash) {
  char name[32];
  std::snprintf(name, sizeof name, "%016" PRIx64 ".navbake", hash);
  return name;
}

}  // namespace

struct NavMeshBakeCache::Entry {
  uint64_t hash = 0;
  NavMeshBakeInput input;
  BakedLayers layers;
};

NavMeshBakeCache::NavMeshBakeCache(size_t maxEntries) : maxEntries_(maxEntries) {}
// Defined here, where Entry is complete, because destroying the `unique_ptr<Entry>` elements needs
// the full type.
NavMeshBakeCache::~NavMeshBakeCache() = default;

std::string NavMeshBakeCache::FileFor(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
  if (directory_.empty()) return {};
  return (std::filesystem::path(directory_) / FileName(NavMeshBakeInput::Of(geometry, settings).Hash())).string();
}

std::string NavMeshBakeCache::ShippedFileFor(std::string_view name) const {
  // The name becomes a path: only a plain name may.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    // Dots and slashes fail the test, so "Level_2-b" passes while "../Level" gives an empty path.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  if (shippedDirectory_.empty() || !plain) return {};
  return (std::filesystem::path(shippedDirectory_) / (std::string(name) + ".navbake")).string();
}

bool NavMeshBakeCache::ReadFile(const std::string& file, const NavMeshBakeInput& input, uint64_t hash, BakedLayers& out,
                                std::string& why) {
  // Find passes the same string for both files, so a reason left from the shipped one would make
  // the second look bad.
  why.clear();
  out = BakedLayers{};
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto entry = std::make_unique<Entry>();
  if (in.bad())
    why = "unreadable";
  else if (NavBakeFile::Read(bytes, entry->input, entry->layers, &why) && !(entry->input == input))
    why = "stale";
  // An empty `why` counts as a good read, so NavBakeFile::Read has to give a reason whenever it
  // fails. A false result with `why` still empty, as for a file that does not open, makes Find
  // move on without a warning.
  if (why.empty() && CopyLayers(entry->layers, out)) {
    entry->hash = hash;
    Remember(std::move(entry));
    return true;
  }
  out = BakedLayers{};
  return false;
}

bool NavMeshBakeCache::Find(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, BakedLayers& out,
                            std::string_view shippedName) {
  NavMeshBakeInput input = NavMeshBakeInput::Of(geometry, settings);
  const uint64_t hash = input.Hash();
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& e) { return e->hash == hash && e->input == input; });
  if (it != entries_.end() && CopyLayers((*it)->layers, out)) {
    // The copy is taken first because the rotation moves the entry away from `it`: a hit on A in
    // A, B, C leaves B, C, A.
    std::rotate(it, it + 1, entries_.end());  // now the most recently used
    ++hits_;
    return true;
  }
  // A copy that failed above may have left part of the layers in `out`.
  out = BakedLayers{};
  std::string why;
  // Only files that gave a reason are in `refusedShipped_`; one that was merely absent is tried
  // again on the next call.
  if (const std::string shipped = ShippedFileFor(shippedName); !shipped.empty() && !refusedShipped_.count(shipped)) {
    if (ReadFile(shipped, input, hash, out, why)) {
      ++shippedHits_;
      return true;
    }
    if (!why.empty()) {
      // The level was edited after the build (or the file was damaged): said once, then passed over.
      refusedShipped_.insert(shipped);
      Debug::LogWarning("navigation: the shipped bake " + shipped + " is " +
                        (why == "stale" ? std::string("stale (the level changed after the build)") : why) +
                        "; not used");
    }
  }
  if (!directory_.empty()) {
    const std::string file = (std::filesystem::path(directory_) / FileName(hash)).string();
    if (ReadFile(file, input, hash, out, why)) {
      ++fileHits_;
      return true;
    }
    if (!why.empty())
      Debug::LogWarning("navigation: " + file + " is " +
                        (why == "stale" ? std::string("stale (baked from other geometry or settings)") : why) +
                        "; baking afresh");
  }
  ++misses_;
  return false;
}

void NavMeshBakeCache::Keep(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                            const BakedLayers& layers) {
  auto entry = std::make_unique<Entry>();
  entry->input = NavMeshBakeInput::Of(geometry, settings);
  entry->hash = entry->input.Hash();
  if (!directory_.empty()) {
    // Written beside and renamed over: a run that stops half way leaves the old file or none.
    namespace fs = std::filesystem;
    const fs::path file = fs::path(directory_) / FileName(entry->hash);
    const fs::path part = fs::path(file).concat(".part");
    std::error_code ec;
    fs::create_directories(directory_, ec);
    const std::string bytes = NavBakeFile::Write(entry->input, layers);
    bool written = false;
    {
      // The inner scope closes the stream before the rename, since Windows does not rename a file
      // that is still open this way.
      std::ofstream outFile(part, std::ios::binary | std::ios::trunc);
      written = outFile && outFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && outFile.flush();
    }
    // A successful rename clears `ec`, so an earlier error from create_directories does not count
    // against a file that was written after all.
    if (written) fs::rename(part, file, ec);
    if (!written || ec) {
      fs::remove(part, ec);
      Debug::LogWarning("navigation: cannot keep the baked mesh in " + file.string() + "; the next run bakes again");
    }
  }
  // The file is written before this test, so a cache with no room in memory still keeps bakes on
  // disk.
  if (maxEntries_ == 0 || !CopyLayers(layers, entry->layers)) return;
  Remember(std::move(entry));
}

// Changes only an entry held in memory; the file on disk keeps the tiles Keep wrote, and without a
// matching entry nothing happens.
void NavMeshBakeCache::KeepNavTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                    const std::vector<BakedTileLayer>& navTiles) {
  const NavMeshBakeInput input = NavMeshBakeInput::Of(geometry, settings);
  const uint64_t hash = input.Hash();
  // A partial tile list is worse than none, so a failed copy empties it and leaves the entry's
  // other layers in place.
  for (auto& e : entries_)
    if (e->hash == hash && e->input == input && !CopyTiles(navTiles, e->layers.navTiles)) e->layers.navTiles.clear();
}

void NavMeshBakeCache::Remember(std::unique_ptr<Entry> entry) {
  if (maxEntries_ == 0) return;
  // Dropping the entry with the same input first keeps inputs unique and stops a replacement from
  // pushing out an unrelated entry.
  std::erase_if(entries_,
                [&](const std::unique_ptr<Entry>& e) { return e->hash == entry->hash && e->input == entry->input; });
  // The front is the least recently used: with room for two, adding C to A, B leaves B, C. The
  // early return for zero room guarantees there is a front to erase.
  if (entries_.size() >= maxEntries_) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

// Empties memory only: files, hit counts and the list of refused shipped files stay.
void NavMeshBakeCache::Clear() { entries_.clear(); }

}  // namespace engine

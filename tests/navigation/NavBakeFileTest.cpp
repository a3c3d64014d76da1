// Bakes kept on disk for later runs: a later run takes them and gets the same mesh; a file that is
// damaged, cut short, of another format or baked from other input is never used, says so in one
// line, and is baked afresh and written again. The bakes shipped with the game are taken first while
// they match the level.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/navigation/NavBakeFile.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/TiledNavMesh.h"
#include "tests/navigation/GapLevel.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"

using namespace engine;

namespace {

// Binary mode keeps line ends untranslated, so two results can be compared byte for byte. A file
// that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Vector3> Triangles(const TiledNavMesh& mesh) {
  std::vector<Vector3> out;
  mesh.CollectTriangles(out);
  return out;
}

// Compares order as well as shape, and with exact float equality: the same triangles listed in
// another order count as different. The sizes are compared first, since the loop indexes both
// lists by the length of the first.
bool SameTriangles(const TiledNavMesh& a, const TiledNavMesh& b) {
  const std::vector<Vector3> ta = Triangles(a), tb = Triangles(b);
  if (ta.size() != tb.size()) return false;
  for (size_t i = 0; i < ta.size(); ++i)
    if (!(ta[i].x == tb[i].x && ta[i].y == tb[i].y && ta[i].z == tb[i].z)) return false;
  return true;
}

// Each test compares against `fresh`, a mesh built without any cache. `level` has to stay declared
// before `fresh`, because members are initialized in declaration order and the build of `fresh`
// reads it.
class NavBakeFiles : public ::testing::Test {
 protected:
  // A run of its own: a fresh cache over the same directory.
  std::unique_ptr<TiledNavMesh> Run(const NavMeshGeometry& g, NavMeshBakeCache& cache) {
    // The directory is the same in every call, so caches passed in by one test share their files
    // and nothing else.
    cache.SetDirectory(dir.string());
    std::string error;
    auto mesh = TiledNavMesh::Build(g, {}, &error, &cache);
    EXPECT_TRUE(mesh) << error;
    return mesh;
  }
  // Reads the log as it stands at the call, so a test that counts warnings for one step clears
  // `log` before that step.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.type == LogType::Warning) out.push_back(line.message);
    return out;
  }

  test_support::TempDir dir{"br_navbake"};
  test_support::LogCapture log;
  NavMeshGeometry level = navtest::GapLevel();
  std::unique_ptr<TiledNavMesh> fresh = TiledNavMesh::Build(level, {});
};

TEST_F(NavBakeFiles, ALaterRunTakesTheKeptBakeAndGetsTheSameMeshAndCarving) {
  {
    // This cache ends with the block, so the file is all that the second cache can take the bake
    // from.
    NavMeshBakeCache first;
    ASSERT_TRUE(Run(level, first));
    EXPECT_EQ(first.misses(), 1u);
  }
  NavMeshBakeCache later;
  auto mesh = Run(level, later);
  ASSERT_TRUE(mesh && fresh);
  // One file hit and no miss together show that the mesh came from the disk without baking.
  EXPECT_EQ(later.fileHits(), 1u);
  EXPECT_EQ(later.misses(), 0u);
  EXPECT_TRUE(SameTriangles(*mesh, *fresh));
  // The gap runs from z = -1 to 1 and the box, given by half extents, from -1.2 to 1.2, so it
  // closes the gap with 0.2 m to spare on each side. Carving both meshes shows that the file also
  // keeps what later rebuilds need, not just the triangles.
  const CarveBox block{{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0.0f};
  mesh->AddObstacle(block);
  fresh->AddObstacle(block);
  mesh->Update();
  fresh->Update();
  EXPECT_TRUE(SameTriangles(*mesh, *fresh));
  NavMeshPath path;
  EXPECT_EQ(mesh->CalculatePath(navtest::kWest, navtest::kEast, path), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(NavBakeFiles, ABadFileIsNeverUsedSaysWhyOnceAndIsBakedAfresh) {
  NavMeshBakeCache writer;
  ASSERT_TRUE(Run(level, writer));
  // The name follows from the geometry and settings, so every case below can put its bytes exactly
  // where the next run will look.
  const std::string file = writer.FileFor(level, {});
  const std::string good = ReadBytes(file);
  // A missing file would read as empty, and the edits below index into the bytes at 8 and at the
  // middle. This stops the test before they could go out of range.
  ASSERT_GT(good.size(), 1000u);

  // A file of another level under this level's name: what a hash that matched by chance would give.
  NavMeshGeometry other = navtest::GapLevel(24.0f);
  NavMeshBakeCache otherWriter;
  ASSERT_TRUE(Run(other, otherWriter));
  const std::string otherBytes = ReadBytes(otherWriter.FileFor(other, {}));

  std::string flipped = good;
  // Turns over one bit of the middle byte and leaves the length as it was, so the size of the file
  // gives nothing away.
  flipped[flipped.size() / 2] ^= 0x10;
  std::string wrongVersion = good;
  wrongVersion[8] = 9;  // the format version, and the checksum no longer matches either
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"a flipped bit", flipped, "is damaged (its checksum does not match)"},
      {"cut short", good.substr(0, good.size() / 3), "is damaged"},
      {"empty", "", "is not a baked navigation mesh"},
      {"another kind of file", "objects:\n  - name: Floor\n", "is not a baked navigation mesh"},
      {"another version", wrongVersion, "is damaged"},
      {"another level's", otherBytes, "is stale (baked from other geometry or settings)"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // cache opens the file. Truncating matters for the short cases, which would otherwise keep the
    // tail of the longer file before them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    // Without this the warnings of the earlier cases would add to the count of one expected below.
    log.clear();
    // A new cache for each case, as one that had already baked the level could answer from memory
    // and never open the file.
    NavMeshBakeCache run;
    auto mesh = Run(level, run);
    ASSERT_TRUE(mesh) << c.what;
    EXPECT_EQ(run.fileHits(), 0u) << c.what;
    EXPECT_EQ(run.misses(), 1u) << c.what;
    EXPECT_TRUE(SameTriangles(*mesh, *fresh)) << c.what;
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << c.what << ": " << warnings[0];
    EXPECT_NE(warnings[0].find("baking afresh"), std::string::npos) << warnings[0];
    // This holds only while writing is deterministic: the same input has to give the same bytes on
    // every bake.
    EXPECT_EQ(ReadBytes(file), good) << c.what << ": the fresh bake is kept again";
  }
}

TEST_F(NavBakeFiles, ADirectoryThatCannotBeWrittenCostsOnlyTheFile) {
  const std::string blocked = (dir / "blocked").string();
  // A regular file stands where a parent directory is needed, so creating `blocked/navmesh` fails
  // because of the path itself and does not depend on the permissions of whoever runs the test.
  std::ofstream(blocked) << "a file where the directory would be";
  NavMeshBakeCache cache;
  cache.SetDirectory(blocked + "/navmesh");
  std::string error;
  auto mesh = TiledNavMesh::Build(level, {}, &error, &cache);
  ASSERT_TRUE(mesh) << error;
  EXPECT_TRUE(SameTriangles(*mesh, *fresh));
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot keep the baked mesh"), std::string::npos) << warnings[0];
  // Memory still has it for the rest of the run.
  ASSERT_TRUE(TiledNavMesh::Build(level, {}, &error, &cache));
  // The first build was the miss that filled the memory; only the second one counts as a hit.
  EXPECT_EQ(cache.hits(), 1u);
}

TEST(NavBakeFile, WhatItReadsWritesTheSameBytesAndLayersDetourCannotTakeAreRefused) {
  // Layers kept uncompressed let the patch further down reach a single cell by its offset in the
  // data.
  PassThroughCompressor compressor;
  BakedLayers layers;
  const NavMeshGeometry level = navtest::GapLevel();
  ASSERT_TRUE(BakeTileLayers(level, {}, compressor, layers));
  const NavMeshBakeInput input = NavMeshBakeInput::Of(level, {});
  const std::string bytes = NavBakeFile::Write(input, layers);
  NavMeshBakeInput readInput;
  BakedLayers read;
  std::string why;
  ASSERT_TRUE(NavBakeFile::Read(bytes, readInput, read, &why)) << why;
  EXPECT_TRUE(readInput == input);
  EXPECT_EQ(NavBakeFile::Write(readInput, read), bytes);

  // A layer whose border cell says it connects outside its grid, with the checksum made to match:
  // Detour would follow it out of the grid.
  ASSERT_FALSE(layers.layers.empty());
  BakedTileLayer& first = layers.layers.front();
  // Rounds the header size up to a multiple of 4, as Detour does before the grids: 53 would become
  // 56, and 56 stays 56.
  const size_t header = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
  dtTileCacheLayerHeader h;
  // Copied out instead of cast, because the layer is a plain byte buffer.
  std::memcpy(&h, first.data.get(), sizeof h);
  // After the header come three grids of width * height bytes: heights, areas, connections.
  // Skipping two of them reaches the connections; with a 10 by 10 layer that is header + 200. Bit
  // 0 stands for the neighbour towards -x, which cell (0, 0) cannot have.
  first.data.get()[header + static_cast<size_t>(h.width) * h.height * 2] |= 1;  // cell (0, 0) towards -x
  // `Write` computes the checksum over the patched layer, so the refusal has to come from checking
  // the layer's content.
  EXPECT_FALSE(NavBakeFile::Read(NavBakeFile::Write(input, layers), readInput, read, &why));
  EXPECT_NE(why.find("tile layer"), std::string::npos) << why;
}

}  // namespace

// Bakes shipped with the game: one read-only file a level, looked at before the data directory.
class ShippedBakes : public NavBakeFiles {
 protected:
  // Ships the bake of `geometry` as the level "GapLevel", as the build's bake writes it.
  std::string Ship(const NavMeshGeometry& geometry) {
    // Baked into a directory of its own, so that making the shipped file leaves nothing in the
    // data directory that a test looks at.
    NavMeshBakeCache writer;
    writer.SetDirectory((dir / "made").string());
    EXPECT_TRUE(TiledNavMesh::Build(geometry, {}, nullptr, &writer));
    std::filesystem::create_directories(shipped);
    const std::string file = (shipped / "GapLevel.navbake").string();
    // Overwriting is needed because a test may ship twice under the one name, as the case of the
    // edited level does.
    std::filesystem::copy_file(writer.FileFor(geometry, {}), file, std::filesystem::copy_options::overwrite_existing);
    return file;
  }
  std::unique_ptr<TiledNavMesh> Play(NavMeshBakeCache& cache) {
    cache.SetDirectory((dir / "data").string());
    cache.SetShippedDirectory(shipped.string());
    std::string error;
    // The name given last has to match the file name that `Ship` uses, or no shipped bake is
    // looked for.
    auto mesh = TiledNavMesh::Build(level, {}, &error, &cache, "GapLevel");
    EXPECT_TRUE(mesh) << error;
    return mesh;
  }
  bool DataDirectoryHoldsAFile() const {
    std::error_code ec;
    // Existence is asked first because `is_empty` fails on a missing path; a directory that was
    // never created counts as holding nothing.
    return std::filesystem::exists(dir / "data", ec) && !std::filesystem::is_empty(dir / "data", ec);
  }
  std::filesystem::path shipped = dir / "shipped";
};

TEST_F(ShippedBakes, AShippedBakeIsTheFreshMeshWithTheSamePolygonsAndPathsAndNothingIsWritten) {
  Ship(level);
  NavMeshBakeCache cache;
  auto mesh = Play(cache);
  ASSERT_TRUE(mesh && fresh);
  EXPECT_EQ(cache.shippedHits(), 1u);
  EXPECT_EQ(cache.misses(), 0u);
  EXPECT_FALSE(DataDirectoryHoldsAFile()) << "a shipped bake is not copied into the data directory";
  EXPECT_TRUE(Warnings().empty());
  auto same = [&](const char* when) {
    EXPECT_EQ(mesh->polygonCount(), fresh->polygonCount()) << when;
    EXPECT_TRUE(SameTriangles(*mesh, *fresh)) << when;
    // Tries 13 by 13 points. Equal references mean that the polygons are numbered alike too, which
    // equal triangles alone would not show. The step of 1.5 is exact in a float, so the loop does
    // reach 9.
    for (float x = -9; x <= 9; x += 1.5f)
      for (float z = -9; z <= 9; z += 1.5f)
        ASSERT_EQ(mesh->Sample({x, 0, z}).ref, fresh->Sample({x, 0, z}).ref) << when << " at " << x << ", " << z;
    NavMeshPath a, b;
    EXPECT_EQ(mesh->CalculatePath(navtest::kWest, navtest::kEast, a),
              fresh->CalculatePath(navtest::kWest, navtest::kEast, b))
        << when;
    EXPECT_EQ(a.status(), b.status()) << when;
    // Has to be an ASSERT, since the loop below indexes both lists. It leaves only this lambda;
    // the test itself goes on.
    ASSERT_EQ(a.corners().size(), b.corners().size()) << when;
    for (size_t i = 0; i < a.corners().size(); ++i)
      EXPECT_TRUE(a.corners()[i].x == b.corners()[i].x && a.corners()[i].z == b.corners()[i].z) << when;
  };
  same("as shipped");
  const CarveBox block{{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0.0f};
  mesh->AddObstacle(block);
  fresh->AddObstacle(block);
  mesh->Update();
  fresh->Update();
  same("carved");

  // Taken before the data directory's own file of the same input; a later play of the run from memory.
  NavMeshBakeCache writer;
  // Now both directories hold a bake that fits the level, so the hit counts below show which one
  // is asked first.
  writer.SetDirectory((dir / "data").string());
  ASSERT_TRUE(TiledNavMesh::Build(level, {}, nullptr, &writer));
  NavMeshBakeCache again;
  ASSERT_TRUE(Play(again));
  ASSERT_TRUE(Play(again));
  EXPECT_EQ(again.shippedHits(), 1u);
  EXPECT_EQ(again.fileHits(), 0u);
  EXPECT_EQ(again.hits(), 1u);
}

TEST_F(ShippedBakes, AShippedBakeThatDoesNotMatchTheLevelIsRefusedInOneLineOnceAndTheLevelBakesAsBefore) {
  const struct {
    const char* what;
    std::function<void(const std::string& file)> spoil;
    const char* says;
  } cases[] = {
      {"the level edited after the build", [&](const std::string&) { Ship(navtest::GapLevel(24.0f)); },
       "is stale (the level changed after the build)"},
      {"a flipped bit",
       [&](const std::string& file) {
         std::string bytes = ReadBytes(file);
         bytes[bytes.size() / 2] ^= 0x10;
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       },
       "is damaged"},
  };
  for (const auto& c : cases) {
    // The fresh bake kept by the case before would otherwise be taken from here, and the expected
    // miss would become a file hit.
    std::filesystem::remove_all(dir / "data");
    const std::string file = Ship(level);
    // Runs after the good bake is in place: the first case replaces it with the bake of a 24 m
    // floor, the second damages it where it lies.
    c.spoil(file);
    log.clear();
    NavMeshBakeCache cache;
    auto mesh = Play(cache);
    ASSERT_TRUE(mesh) << c.what;
    EXPECT_EQ(cache.shippedHits(), 0u) << c.what;
    EXPECT_EQ(cache.misses(), 1u) << c.what;
    EXPECT_TRUE(SameTriangles(*mesh, *fresh)) << c.what;
    EXPECT_TRUE(DataDirectoryHoldsAFile()) << c.what << ": the fresh bake is kept as before";
    std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << c.what << ": " << warnings[0];
    EXPECT_NE(warnings[0].find("not used"), std::string::npos) << warnings[0];
    // Said once in the run: the next first visit takes the data directory's file without a word.
    cache.Clear();
    ASSERT_TRUE(Play(cache));
    EXPECT_EQ(cache.fileHits(), 1u) << c.what;
    // The log was not cleared in between, so this count covers both plays.
    EXPECT_EQ(Warnings().size(), 1u) << c.what;
  }
}

TEST_F(ShippedBakes, OnlyAPlainLevelNameIsLookedFor) {
  NavMeshBakeCache cache;
  cache.SetShippedDirectory(shipped.string());
  EXPECT_EQ(cache.ShippedFileFor("Level_01"), (shipped / "Level_01.navbake").string());
  // The name becomes part of a path, so anything with a separator, a dot or a space gives an empty
  // result, and so does an empty name.
  for (const char* name : {"", "../Level_01", "a/b", "Level 01", "."})
    EXPECT_EQ(cache.ShippedFileFor(name), "") << name;
  NavMeshBakeCache none;
  EXPECT_EQ(none.ShippedFileFor("Level_01"), "");
  // A bake of a surface outside any named level looks for no shipped file.
  Ship(level);
  NavMeshBakeCache unnamed;
  unnamed.SetShippedDirectory(shipped.string());
  // The shipped file fits this very geometry, but without a level name the build does not look for
  // it and bakes.
  ASSERT_TRUE(TiledNavMesh::Build(level, {}, nullptr, &unnamed));
  EXPECT_EQ(unnamed.shippedHits(), 0u);
  EXPECT_EQ(unnamed.misses(), 1u);
}

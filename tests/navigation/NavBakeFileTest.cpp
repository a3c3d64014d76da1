// Bakes kept on disk for later runs: a later run takes them and gets the same mesh; a file that is
// damaged, cut short, of another format or baked from other input is never used, says so in one
// line, and is baked afresh and written again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Vector3> Triangles(const TiledNavMesh& mesh) {
  std::vector<Vector3> out;
  mesh.CollectTriangles(out);
  return out;
}

bool SameTriangles(const TiledNavMesh& a, const TiledNavMesh& b) {
  const std::vector<Vector3> ta = Triangles(a), tb = Triangles(b);
  if (ta.size() != tb.size()) return false;
  for (size_t i = 0; i < ta.size(); ++i)
    if (!(ta[i].x == tb[i].x && ta[i].y == tb[i].y && ta[i].z == tb[i].z)) return false;
  return true;
}

class NavBakeFiles : public ::testing::Test {
 protected:
  // A run of its own: a fresh cache over the same directory.
  std::unique_ptr<TiledNavMesh> Run(const NavMeshGeometry& g, NavMeshBakeCache& cache) {
    cache.SetDirectory(dir.string());
    std::string error;
    auto mesh = TiledNavMesh::Build(g, {}, &error, &cache);
    EXPECT_TRUE(mesh) << error;
    return mesh;
  }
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
    NavMeshBakeCache first;
    ASSERT_TRUE(Run(level, first));
    EXPECT_EQ(first.misses(), 1u);
  }
  NavMeshBakeCache later;
  auto mesh = Run(level, later);
  ASSERT_TRUE(mesh && fresh);
  EXPECT_EQ(later.fileHits(), 1u);
  EXPECT_EQ(later.misses(), 0u);
  EXPECT_TRUE(SameTriangles(*mesh, *fresh));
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
  const std::string file = writer.FileFor(level, {});
  const std::string good = ReadBytes(file);
  ASSERT_GT(good.size(), 1000u);

  // A file of another level under this level's name: what a hash that matched by chance would give.
  NavMeshGeometry other = navtest::GapLevel(24.0f);
  NavMeshBakeCache otherWriter;
  ASSERT_TRUE(Run(other, otherWriter));
  const std::string otherBytes = ReadBytes(otherWriter.FileFor(other, {}));

  std::string flipped = good;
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
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    log.clear();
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
    EXPECT_EQ(ReadBytes(file), good) << c.what << ": the fresh bake is kept again";
  }
}

TEST_F(NavBakeFiles, ADirectoryThatCannotBeWrittenCostsOnlyTheFile) {
  const std::string blocked = (dir / "blocked").string();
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
  EXPECT_EQ(cache.hits(), 1u);
}

TEST(NavBakeFile, WhatItReadsWritesTheSameBytesAndLayersDetourCannotTakeAreRefused) {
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
  const size_t header = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
  dtTileCacheLayerHeader h;
  std::memcpy(&h, first.data.get(), sizeof h);
  first.data.get()[header + static_cast<size_t>(h.width) * h.height * 2] |= 1;  // cell (0, 0) towards -x
  EXPECT_FALSE(NavBakeFile::Read(NavBakeFile::Write(input, layers), readInput, read, &why));
  EXPECT_NE(why.find("tile layer"), std::string::npos) << why;
}

}  // namespace

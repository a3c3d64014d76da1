/*
 * Bakes the navigation meshes of a list of scenes into one file for each. BakeLevels loads the
 * scenes in turn in one headless runtime, runs frames so that the surface bakes, fetches the
 * layers from the bake cache and writes them with WriteWhole. The first problem ends the loop, and
 * files written before it stay.
 */
#include "tools/level/LevelBake.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavBakeFile.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/top/HeadlessStart.h"

namespace level_tool {
namespace {

namespace fs = std::filesystem;

// Writes a .part file beside the target and renames it over, so a reader does not meet a
// half-written bake. On failure the .part file is removed and an earlier target keeps its content.
bool WriteWhole(const fs::path& file, const std::string& bytes) {
  const fs::path part = fs::path(file).concat(".part");
  bool written = false;
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    written = out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
  }
  std::error_code ec;
  if (written) fs::rename(part, file, ec);
  if (!written || ec) {
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace

BakeReport BakeLevels(const std::vector<std::string>& scenes, const std::string& assetsDir, const std::string& dir,
                      bool removeOthers) {
  const auto began = std::chrono::steady_clock::now();
  BakeReport report;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The outcome of create_directories is not looked at; what counts is whether the folder is there
  // now.
  if (!fs::is_directory(dir, ec)) {
    report.problem = "cannot make " + dir;
    return report;
  }
  // A data directory of its own that goes with the runtime: nothing of the player's is read or kept.
  std::string pattern = (fs::temp_directory_path() / "br_level_bake_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    report.problem = "cannot make a temporary folder";
    return report;
  }
  engine::Debug::SetConsoleEcho(false);
  game::HeadlessOptions options;
  options.dataDir = pattern;
  options.assetsDir = assetsDir;
  std::unique_ptr<engine::Runtime> runtime = game::StartHeadless(options);
  engine::NavMeshBakeCache& cache = engine::Runtime::Get<engine::NavMeshWorld>().bakeCache();
  // Every level rasterised afresh: what was shipped before is what is being replaced.
  cache.SetShippedDirectory({});
  cache.SetDirectory({});
  std::set<std::string> written;
  for (const std::string& scene : scenes) {
    if (!engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single)) {
      report.problem = scene + ": the scene does not load";
      break;
    }
    for (int i = 0; i < 2; ++i) runtime->Frame();  // wakes the level and bakes its navigation mesh
    auto* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
    if (!surface || !surface->hasData()) {
      report.problem = scene + ": " + (surface ? "the bake failed: " + surface->lastError() : "no NavMeshSurface");
      break;
    }
    // What the surface baked from, taken again as it takes it: the game's first play of the level
    // asks for exactly this input.
    const engine::NavMeshGeometry geometry = surface->CollectGeometry();
    engine::BakedLayers layers;
    // The look-up goes by geometry and settings, so an object that moved since the bake can make
    // it miss.
    if (!cache.Find(geometry, surface->settings, layers)) {
      report.problem = scene + ": the bake kept no layers for the level's own geometry (did something move?)";
      break;
    }
    const std::string bytes =
        engine::NavBakeFile::Write(engine::NavMeshBakeInput::Of(geometry, surface->settings), layers);
    const fs::path file = fs::path(dir) / (scene + ".navbake");
    if (!WriteWhole(file, bytes)) {
      report.problem = "cannot write " + file.string();
      break;
    }
    // Kept without the folder, because the clean-up below compares bare file names.
    written.insert(file.filename().string());
    ++report.levels;
    report.bytes += bytes.size();
  }
  // The runtime stops before its data directory is deleted.
  game::StopHeadless(runtime);
  fs::remove_all(pattern, ec);
  // Runs only after full success: when the loop broke off, written lacks the scenes not reached,
  // and their earlier bakes would be deleted here. Files with another extension are left alone.
  if (report.problem.empty() && removeOthers) {
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const fs::path& p = entry.path();
      if (p.extension() == ".navbake" && !written.count(p.filename().string())) fs::remove(p, ec);
    }
  }
  report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  return report;
}

}  // namespace level_tool

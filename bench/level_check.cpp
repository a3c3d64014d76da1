// blockrescue-level's work per level of the level table: the placement search on the navigation
// mesh (BM_LevelSearch/<scene>) and the two runs through the game, witness and idle
// (BM_LevelPlay/<scene>). The sum over the table is what `make test` spends on the levels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"
#include "tools/level/GameRun.h"
#include "tools/level/LevelScript.h"
#include "tools/level/LevelSearch.h"

namespace {

using namespace level_tool;

void BM_Search(benchmark::State& state, const TableLevel& level) {
  for (auto _ : state) {
    SearchResult r = level_tool::Search(level.scene, engine::DefaultAssetsDir());
    if (!r.problem.empty()) state.SkipWithError(r.problem.c_str());
    state.counters["placements"] = static_cast<double>(r.placements);
  }
}

#ifdef BR_DEVELOPMENT  // the scripts start with load-level, a command of development builds
void BM_Play(benchmark::State& state, const TableLevel& level) {
  SearchResult r = level_tool::Search(level.scene, engine::DefaultAssetsDir());
  std::string dir = (std::filesystem::temp_directory_path() / ("br_bench_level_" + level.scene)).string();
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/win.txt") << WinScript(level.scene, level.id, r);
  std::ofstream(dir + "/idle.txt") << IdleScript(level.scene, level.id);
  for (auto _ : state) {
    if (PlayScript(DefaultGame(), dir + "/win.txt").exitCode != 0 ||
        PlayScript(DefaultGame(), dir + "/idle.txt").exitCode != 0)
      state.SkipWithError("a run did not reach its state");
  }
  std::filesystem::remove_all(dir);
}

#endif

}  // namespace

int main(int argc, char** argv) {
  for (const TableLevel& level : ReadLevelTable(engine::DefaultAssetsDir())) {
    benchmark::RegisterBenchmark(("BM_LevelSearch/" + level.scene).c_str(), BM_Search, level)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
#ifdef BR_DEVELOPMENT  // the scripts start with load-level, a command of development builds
    benchmark::RegisterBenchmark(("BM_LevelPlay/" + level.scene).c_str(), BM_Play, level)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
#endif
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

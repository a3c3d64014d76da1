// The cost of texts by key: a keyed text is looked up every time it is drawn, against a plain text
// that is passed through, and the shipped tables read once (at the first keyed text of a run).
#include "engine/ui/Strings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kDir = std::string(BR_SOURCE_ASSETS_DIR) + "/strings";

void BM_ResolvePlainText(benchmark::State& state) {
  engine::Strings strings;
  strings.LoadDirectory(kDir);
  for (auto _ : state) benchmark::DoNotOptimize(strings.Resolve("Drag blocks to stop the chasers"));
}
BENCHMARK(BM_ResolvePlainText);

void BM_ResolveKey(benchmark::State& state) {
  engine::Strings strings;
  strings.LoadDirectory(kDir);
  strings.SetLanguage("zh-Hans");
  for (auto _ : state) benchmark::DoNotOptimize(strings.Resolve("@level.the_right_way_round.description"));
}
BENCHMARK(BM_ResolveKey);

void BM_LoadShippedTables(benchmark::State& state) {
  for (auto _ : state) {
    engine::Strings strings;
    benchmark::DoNotOptimize(strings.LoadDirectory(kDir));
  }
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

}  // namespace

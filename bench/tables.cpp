// Parsing a 10,000-row level table: our reader (protobuf coded streams, our field logic, insertion-
// ordered map) against protoc's generated parser on the same bytes, as a hash map and as a repeated
// entry list (which keeps file order like ours). Each iteration builds a fresh table, as a load does.
#include <benchmark/benchmark.h>

#include <string>

#include "game/data/TovkaDataSerializer.h"
#ifdef BR_HAVE_TABLES_PROTO
#include "tables.pb.h"
#endif

using namespace TovkaData;

namespace {

constexpr int kRows = 10000;

// The table is built and serialized on the first call and kept in a function-local static, so the
// benchmarks read the same bytes. Each one calls this before its timing loop, which keeps the
// building out of the measured time.
const std::string& LevelTableBytes() {
  static const std::string bytes = [] {
    LEVEL table;
    for (int i = 0; i < kRows; ++i) {
      LEVEL_DATA level;
      level.ID = 3010101 + i;
      level.NAME = "第" + std::to_string(i + 1) + "关 Level " + std::to_string(i + 1);
      level.DESCRIPTION = "把方块拖到路上，挡住追兵。Drag a block onto the path to stop the chasers.";
      // Rows link to the next ID, and the last row ends the chain with 0: row 0 (3010101) points
      // to 3010102, row 9999 to 0.
      level.NEXT_ID = i + 1 < kRows ? level.ID + 1 : 0;
      // A hundred rows to a chapter: rows 0 to 99 get chapter 1, row 9999 gets 1 + 99 = 100.
      level.CHAPTER_ID = 1 + i / 100;
      level.INDEX = i + 1;
      level.SCENE = "Level_" + std::to_string(i + 1);
      if (i % 4 == 0) level.COMMENT = "";
      table.Para.Add(level.ID, level);
    }
    return TovkaDataSerializer::Serialize(table);
  }();
  return bytes;
}

// The span borrows the string's memory, so the string must outlive it; the static bytes do.
std::span<const uint8_t> View(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void BM_LevelTable_OurReader(benchmark::State& state) {
  const std::string& bytes = LevelTableBytes();
  for (auto _ : state) {
    // The table is a local of the loop body, so freeing its rows is timed along with parsing them.
    LEVEL table = TovkaDataSerializer::Deserialize<LEVEL>(View(bytes));
    if (table.Para.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LevelTable_OurReader)->Unit(benchmark::kMillisecond);

void BM_LevelTable_OurWriter(benchmark::State& state) {
  // Parsed once ahead of the loop, so that the timing covers serializing alone.
  const LEVEL table = TovkaDataSerializer::Deserialize<LEVEL>(View(LevelTableBytes()));
  for (auto _ : state) {
    std::string bytes = TovkaDataSerializer::Serialize(table);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LevelTableBytes().size()));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LevelTable_OurWriter)->Unit(benchmark::kMillisecond);

#ifdef BR_HAVE_TABLES_PROTO
// Message can be either generated type, since both offer ParseFromArray and para_size.
template <class Message>
void ParseGenerated(benchmark::State& state) {
  const std::string& bytes = LevelTableBytes();
  for (auto _ : state) {
    Message table;
    // The IDs are distinct, so the map form must also hold kRows entries; a lower count would mean
    // lost rows.
    if (!table.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())) || table.para_size() != kRows) {
      state.SkipWithError("generated parser refused the table");
    }
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LevelTable_GeneratedMap(benchmark::State& state) { ParseGenerated<blockrescue::bench::LEVEL>(state); }
BENCHMARK(BM_LevelTable_GeneratedMap)->Unit(benchmark::kMillisecond);

void BM_LevelTable_GeneratedEntryList(benchmark::State& state) {
  ParseGenerated<blockrescue::bench::LEVEL_LIST>(state);
}
BENCHMARK(BM_LevelTable_GeneratedEntryList)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

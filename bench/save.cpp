// Saving and loading the player record: a full save (main file, then backup, each fsynced and
// renamed into place) and a full load, beside the encoding and the key derivation alone to show
// what the disk and the cipher cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/save/Pbkdf2.h"
#include "engine/save/SaveFileCodec.h"
#include "game/save/GameSaverStorage.h"
#include "game/save/PlayerJson.h"

namespace {

constexpr const char* kPassword = "k!t*pw&z#q";

// A player well into the game: 100 level records and a few items.
ObjPlayer BusyPlayer() {
  ObjPlayer player;
  player.saveTimeStamp = "1700000000000";
  player.bag.items = {ObjItem(2010101, 12345), ObjItem(2010102, 3), ObjItem(2010103, 0)};
  for (int i = 0; i < 100; ++i) {
    ObjLevelRecord& record = player.levels.levels.emplace_back(3010101 + i);
    record.levelState = i < 60 ? LevelState::Passed : i == 60 ? LevelState::Unlock : LevelState::Lock;
  }
  player.levels.currentLevelID = 3010161;
  return player;
}

class TempDirectory {
 public:
  TempDirectory()
      : path_(std::filesystem::temp_directory_path() / ("br-bench-save-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDirectory() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A storage on its own directory, quiet: the log lines would otherwise dominate the timings.
class BenchStorage {
 public:
  BenchStorage() : storage({.directory = dir.path(), .encoderPassword = kPassword}) {
    engine::Debug::SetConsoleEcho(false);
    storage.Init();
  }
  TempDirectory dir;
  GameSaverStorage storage;
};

void BM_SaveBothFiles(benchmark::State& state) {
  BenchStorage bench;
  const ObjPlayer player = BusyPlayer();
  for (auto _ : state)
    if (!bench.storage.Save(player)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveBothFiles)->Unit(benchmark::kMillisecond);

void BM_LoadMainFile(benchmark::State& state) {
  BenchStorage bench;
  bench.storage.Save(BusyPlayer());
  for (auto _ : state) benchmark::DoNotOptimize(bench.storage.Load());
}
BENCHMARK(BM_LoadMainFile)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly(benchmark::State& state) {
  const std::string json = nlohmann::ordered_json(BusyPlayer()).dump();
  for (auto _ : state) benchmark::DoNotOptimize(engine::EncodeSaveFile(json, kPassword));
  state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

void BM_DecodeOnly(benchmark::State& state) {
  const std::string file = engine::EncodeSaveFile(nlohmann::ordered_json(BusyPlayer()).dump(), kPassword);
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodeSaveFile(file, kPassword));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMicrosecond);

// The fixed cost of every encode and decode, whatever the record's size.
void BM_KeyDerivationOnly(benchmark::State& state) {
  const std::vector<uint8_t> salt(engine::SaveFileFormat::kSaltSize, 7);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::Pbkdf2HmacSha1(kPassword, salt, engine::SaveFileFormat::kKeyIterations, 32));
}
BENCHMARK(BM_KeyDerivationOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

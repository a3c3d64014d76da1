// Memory over a long session: the game played headless as the executable runs it, level after
// level, in cycles of three wins and two losses through the screens' own buttons (start, next;
// start, restart), the cycle's input script loaded anew each time. The win and the loss themselves
// are the game controller's state change that the debug layer's Win and Lose buttons call: those
// buttons exist only in development builds, the state change in every build. After ten cycles to settle
// (caches, pools, the allocator's arenas), 200 more: the resident set must stay flat, so the
// counters say where it started and ended and by how much it grew (`rss_growth_pct`, under 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "game/state/IGameController.h"
#include "game/top/HeadlessStart.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSettleCycles = 10;
constexpr int kMeasuredCycles = 200;

std::string Level(const char* endState, const char* leave) {
  return std::string("expect-state GamePrepare 1200\nframes 5\nclick StartButton\nexpect-state GamePlaying\n") +
         "frames 5\nend-level " + endState + "\nexpect-state " + endState + " 60\nframes 5\nclick " + leave + "\n";
}

std::string Cycle() {
  const std::string win = Level("GameWin", "NextButton");
  const std::string lose = Level("GameLose", "RestartButton");
  return win + win + win + lose + lose;
}

// end-level GameWin|GameLose: what the debug layer's Win and Lose buttons do, while a level is played.
void RegisterEndLevel(engine::InputScript& script) {
  auto read = [](const engine::ScriptCommand& c, EGameState& state) -> std::string {
    if (c.args.size() == 1 && c.args[0] == "GameWin")
      state = EGameState::GameWin;
    else if (c.args.size() == 1 && c.args[0] == "GameLose")
      state = EGameState::GameLose;
    else
      return "end-level takes GameWin or GameLose";
    return {};
  };
  script.RegisterCommand(
      "end-level",
      [read](const engine::ScriptCommand& c, int) {
        EGameState state{};
        read(c, state);
        IGameController& game = IGameController::Instance();
        if (!game.IsPlaying())
          return engine::CommandResult::Fail(std::string("no level is being played (state ") +
                                             ToString(game.GameState()) + ")");
        game.ChangeState(state);
        return engine::CommandResult::Done();
      },
      [read](const engine::ScriptCommand& c) {
        EGameState state{};
        return read(c, state);
      });
}

// Resident set size in kB, from /proc/self/statm (pages).
double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_LevelCyclesResidentSet(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("br-bench-cycles-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  engine::Debug::SetConsoleEcho(false);
  game::HeadlessOptions options;
  options.dataDir = dir.string();
  options.assetsDir = BR_SOURCE_ASSETS_DIR;
  std::unique_ptr<engine::Runtime> rt = game::StartHeadless(options);
  engine::InputScript& script = engine::Runtime::Get<engine::InputScript>();
  RegisterEndLevel(script);
  engine::SceneManager::LoadScene("Boot", engine::LoadSceneMode::Single);

  const std::string cycle = Cycle();
  auto playCycle = [&]() -> std::string {
    std::string error;
    if (!script.LoadText(cycle, "cycle", &error)) return error;
    for (int i = 0; i < 20000 && !script.finished() && !script.failed(); ++i) rt->Frame();
    if (script.failed()) return script.failure();
    return script.finished() ? std::string() : "the cycle did not finish";
  };

  double before = 0, after = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSettleCycles; ++i)
      if (std::string e = playCycle(); !e.empty()) return state.SkipWithError(e.c_str());
    before = ResidentKb();
    for (int i = 0; i < kMeasuredCycles; ++i)
      if (std::string e = playCycle(); !e.empty()) return state.SkipWithError(e.c_str());
    after = ResidentKb();
  }
  state.counters["rss_start_kb"] = before;
  state.counters["rss_end_kb"] = after;
  state.counters["rss_growth_pct"] = before > 0 ? (after - before) * 100.0 / before : 0;
  state.counters["growth_per_cycle_kb"] = (after - before) / kMeasuredCycles;
  game::StopHeadless(rt);
  fs::remove_all(dir);
}
// One soak: 210 cycles, 1050 levels.
BENCHMARK(BM_LevelCyclesResidentSet)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

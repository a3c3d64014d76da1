// Input-script parser (InputScript, with the game's commands). Any text is refused at its first bad
// line, in one line "fuzz.txt:LINE: ..." with a line the text has, and the lines before it load by
// themselves; or it loads, and then runs (headless, no scene, a few frames) without a command
// failing on an argument the check let through (an exception of the number parsing; undefined
// behaviour such as an out-of-range cast is the sanitizers' to report).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputScript.h"
#include "fuzz/FuzzExpect.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameHooks.h"

namespace {

constexpr std::string_view kFile = "fuzz.txt";
constexpr int kFrames = 30;

std::string DataDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "blockrescue-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) fuzz::Broken("no temporary data folder");
    return std::string(made);
  }();
  return dir;
}

struct Run {
  std::unique_ptr<engine::Runtime> runtime;
  engine::InputScript* script = nullptr;
  Run() {
    Tov::TestReset::All();
    engine::RuntimeConfig config;
    config.dataDir = DataDir();
    runtime = std::make_unique<engine::Runtime>(config);
    script = &runtime->AddSystem<engine::InputScript>();
    runtime->AddSystem<engine::InputSystem>();
    game::RegisterScriptCommands(*script);
  }
};

int LineCount(std::string_view text) {
  int lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

// The line number of "fuzz.txt:LINE: ...", or 0.
int RefusedLine(std::string_view error) {
  const std::string prefix = std::string(kFile) + ":";
  if (!error.starts_with(prefix)) return 0;
  const std::string_view rest = error.substr(prefix.size());
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 9) return 0;
  int line = 0;
  for (char c : rest.substr(0, colon)) {
    if (c < '0' || c > '9') return 0;
    line = line * 10 + (c - '0');
  }
  return line;
}

// The messages of std::stoi and its kin, which a handler throws only for an argument the check
// should have refused.
bool IsNumberParseFailure(std::string_view failure) {
  for (std::string_view name : {"stoi", "stol", "stoll", "stoul", "stoull", "stof", "stod", "stold"})
    if (failure.ends_with(": " + std::string(name))) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::AsText(data, size));
  std::string error;
  {
    Run run;  // one runtime at a time
    if (run.script->LoadText(text, std::string(kFile), &error)) {
      for (int frame = 0; frame < kFrames && !run.script->finished() && !run.script->failed(); ++frame)
        run.runtime->Frame();
      if (run.script->failed())
        fuzz::Expect(!IsNumberParseFailure(run.script->failure()),
                     "the check let through an argument the command cannot read: " + run.script->failure());
      return 0;
    }
  }
  const int line = RefusedLine(error);
  fuzz::Expect(line >= 1 && line <= LineCount(text), "a refusal that names no line of the script: " + error);
  fuzz::Expect(error.find('\n') == std::string::npos, "a refusal on more than one line: " + error);
  size_t cut = 0;
  for (int l = 1; l < line; ++l) cut = text.find('\n', cut) + 1;
  Run before;
  std::string earlier;
  fuzz::Expect(before.script->LoadText(text.substr(0, cut), std::string(kFile), &earlier),
               "refused at line " + std::to_string(line) + ", yet the lines before it are refused: " + earlier);
  return 0;
}

#include "engine/platform/InputScript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/ScriptArgs.h"
#include "engine/scene/SceneDump.h"

namespace engine {
namespace {

std::string ExpectArgs(const ScriptCommand& c, size_t n) {
  if (c.args.size() != n) return c.name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
  return {};
}

// Each command's arguments are read by one function, which its check calls at load and the command
// calls when it runs: they cannot disagree.
std::string ReadFrames(const ScriptCommand& c, int& frames) {
  if (auto e = ExpectArgs(c, 1); !e.empty()) return e;
  if (auto e = ScriptArgs::Int(c.args[0], 1, ScriptArgs::kIntMax, frames); !e.empty()) return "frames N: " + e;
  return {};
}

std::string ReadWait(const ScriptCommand& c, double& seconds) {
  if (auto e = ExpectArgs(c, 1); !e.empty()) return e;
  if (auto e = ScriptArgs::Number(c.args[0], 0.0, ScriptArgs::kMaxSeconds, seconds); !e.empty())
    return "wait SECONDS: " + e;
  return {};
}

InputSystem& Inputs() { return Runtime::Get<InputSystem>(); }

}  // namespace

InputScript::InputScript() {
  // expect-log looks back over the lines logged since its script was loaded. Only the texts it asks
  // for are kept, as seen or not: a session runs for hours and logs every level it plays.
  logHook_ = Debug::AddHook([this](const std::string& m, const std::string&, LogType) {
    for (auto& [text, seen] : expectedLogs_)
      if (!seen && m.find(text) != std::string::npos) seen = true;
  });
  RegisterBuiltins();
  RegisterPointerCommands();
}

InputScript::~InputScript() { Debug::RemoveHook(logHook_); }

void InputScript::RegisterCommand(const std::string& name, Handler handler, Validator validator) {
  handlers_[name] = {std::move(handler), std::move(validator)};
}

void InputScript::RegisterBuiltins() {
  RegisterCommand(
      "frames",
      [this](const ScriptCommand& c, int call) {
        if (call == 0) ReadFrames(c, waitFrames_);
        return --waitFrames_ > 0 ? CommandResult::Again() : CommandResult::Done();
      },
      [](const ScriptCommand& c) {
        int frames = 0;
        return ReadFrames(c, frames);
      });
  RegisterCommand(
      "wait",
      [this](const ScriptCommand& c, int call) {
        double now = Runtime::Current().time().time;
        if (call == 0) {
          double seconds = 0;
          ReadWait(c, seconds);
          waitUntil_ = now + seconds;
        }
        return now >= waitUntil_ ? CommandResult::Done() : CommandResult::Again();
      },
      [](const ScriptCommand& c) {
        double seconds = 0;
        return ReadWait(c, seconds);
      });
  RegisterCommand(
      "key",
      [](const ScriptCommand& c, int) {
        KeyCode k = *KeyCodeFromName(c.args[0]);
        Inputs().QueueKey(k, true);
        Inputs().QueueKey(k, false);  // applies next frame: one frame down, then up
        return CommandResult::Done();
      },
      [](const ScriptCommand& c) {
        if (auto e = ExpectArgs(c, 1); !e.empty()) return e;
        return KeyCodeFromName(c.args[0]) ? std::string() : "unknown key '" + c.args[0] + "'";
      });
  auto noArgs = [](const ScriptCommand& c) { return ExpectArgs(c, 0); };
  RegisterCommand(
      "pause",
      // Both end the script's frame: what follows a pause runs in the first paused turn, what
      // follows a resume in the first frame that runs again.
      [](const ScriptCommand&, int) {
        Runtime::Current().SetPaused(true);
        return CommandResult::DoneForThisFrame();
      },
      noArgs);
  RegisterCommand(
      "resume",
      [](const ScriptCommand&, int) {
        Runtime::Current().SetPaused(false);
        return CommandResult::DoneForThisFrame();
      },
      noArgs);
  RegisterCommand(
      "quit",
      [](const ScriptCommand&, int) {
        Application::Quit(0);
        return CommandResult::Done();
      },
      noArgs);
  RegisterCommand(
      "dump",
      [](const ScriptCommand&, int) {
        std::string text = DumpLoadedObjects();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return CommandResult::Done();
      },
      noArgs);
  RegisterCommand(
      "expect-log",
      [this](const ScriptCommand& c, int) {
        auto it = expectedLogs_.find(c.rest);
        if (it != expectedLogs_.end() && it->second) return CommandResult::Done();
        return CommandResult::Fail("no logged line contains \"" + c.rest + "\"");
      },
      [](const ScriptCommand& c) { return c.rest.empty() ? std::string("expect-log needs a text") : std::string(); });
}

bool InputScript::Load(const std::string& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = file + ": cannot open the script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file, error);
}

bool InputScript::LoadText(const std::string& text, const std::string& name, std::string* error) {
  // Read into a list of its own: a script that does not load leaves the loaded one as it was.
  std::vector<ScriptCommand> commands;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    ScriptCommand c;
    c.line = number;
    size_t end = line.find_first_of(" \t", start);
    c.name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end != std::string::npos) {
      size_t restStart = line.find_first_not_of(" \t", end);
      if (restStart != std::string::npos) {
        c.rest = line.substr(restStart);
        while (!c.rest.empty() && (c.rest.back() == ' ' || c.rest.back() == '\t')) c.rest.pop_back();
      }
    }
    std::istringstream words(c.rest);
    for (std::string w; words >> w;) c.args.push_back(w);
    auto it = handlers_.find(c.name);
    if (it == handlers_.end()) {
      if (error) *error = name + ":" + std::to_string(number) + ": unknown command '" + c.name + "'";
      return false;
    }
    if (it->second.validator) {
      std::string problem = it->second.validator(c);
      if (!problem.empty()) {
        if (error) *error = name + ":" + std::to_string(number) + ": " + problem;
        return false;
      }
    }
    commands.push_back(std::move(c));
  }
  // A text the previous script also asked for keeps what was seen meanwhile.
  std::map<std::string, bool> expected;
  for (const ScriptCommand& c : commands)
    if (c.name == "expect-log") expected[c.rest] = expectedLogs_.count(c.rest) && expectedLogs_[c.rest];
  expectedLogs_ = std::move(expected);
  commands_ = std::move(commands);
  fileName_ = name;
  loaded_ = true;
  next_ = 0;
  calls_ = 0;
  // A new script starts afresh: an earlier one's failure is not this one's.
  failed_ = false;
  failure_.clear();
  waitFrames_ = 0;
  waitUntil_ = -1;
  return true;
}

void InputScript::BeginFrame() {
  // Commands run at the start of a frame, before input is applied, so queued input shows this frame.
  RunCommands();
}

void InputScript::RunCommands() {
  while (loaded_ && !failed_ && next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_];
    CommandResult r;
    try {
      r = handlers_.at(c.name).handler(c, calls_++);
    } catch (const std::exception& e) {
      r = CommandResult::Fail(e.what());
    }
    if (r.kind == CommandResult::Kind::Again) return;
    calls_ = 0;
    ++next_;
    if (r.kind == CommandResult::Kind::Fail) {
      failed_ = true;
      failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + c.name + " failed: " + r.message;
      Debug::LogError("[script] " + failure_);
      Application::Quit(3);
      return;
    }
    // A command that waits consumes the frame; others run together.
    if (r.endsFrame || c.name == "frames" || c.name == "wait") return;
  }
}

}  // namespace engine

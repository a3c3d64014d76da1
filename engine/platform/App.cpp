#include "engine/platform/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

void Say(const std::string& line) {
  std::fprintf(stderr, "blockrescue: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  RuntimeConfig cfg;
  cfg.headless = options.headless;
  cfg.seed = options.seed;
  cfg.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  cfg.assetsDir = DefaultAssetsDir();
  cfg.fixedFrameStep = options.headless ? 1.0 / 60.0 : 0.0;
  cfg.developmentRun = hooks.developmentRun;

  std::error_code ec;
  std::filesystem::create_directories(cfg.dataDir, ec);
  if (ec || !std::filesystem::is_directory(cfg.dataDir)) {
    Say("cannot use the data directory " + cfg.dataDir + ": " + (ec ? ec.message() : "not a directory"));
    return 2;
  }
  std::string error;
  if (!Settings::LoadFile(cfg.assetsDir + "/settings.yaml", &error)) {
    Say("settings: " + error);
    return 2;
  }
  if (!SceneFile::IsPlainName(options.scene)) {
    Say("--scene: '" + options.scene + "' is not a plain scene name (letters, digits, '_' and '-')");
    return 2;
  }
  if (!std::filesystem::is_regular_file(SceneFile::ScenePath(options.scene), ec)) {
    Say("--scene: no scene file " + SceneFile::ScenePath(options.scene));
    return 2;
  }

  Runtime rt(cfg);
  rt.screenWidth = options.width;
  rt.screenHeight = options.height;
  // Systems in frame order: the script queues input before input is applied.
  InputScript& script = rt.AddSystem<InputScript>();
  rt.AddSystem<InputSystem>();
  SceneManager::Instance();
  if (hooks.onStart) hooks.onStart(rt, script);

  if (!options.script.empty() && !script.Load(options.script, error)) {
    Say(error);
    return 2;
  }

  if (!SceneManager::LoadScene(options.scene, LoadSceneMode::Single)) {
    Say("the first scene '" + options.scene + "' could not be loaded (see the error above)");
    rt.Shutdown();
    return 2;
  }

  auto last = std::chrono::steady_clock::now();
  int frames = 0;
  while (!rt.quitRequested()) {
    if (options.frames >= 0 && frames >= options.frames) break;
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    rt.Frame(dt);
    ++frames;
    if (!options.script.empty() && script.finished() && !script.failed() && options.headless &&
        options.frames < 0) {
      break;  // a headless scripted run ends with its script
    }
    if (!options.headless && rt.targetFrameRate > 0) {
      auto budget = std::chrono::duration<double>(1.0 / rt.targetFrameRate);
      auto spent = std::chrono::steady_clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  if (!rt.quitRequested()) rt.RequestQuit(0);
  int code = rt.exitCode();
  rt.Shutdown();
  if (script.failed()) {
    Say(script.failure());
    code = 3;
  }
  if (options.headless)
    Say("ran " + std::to_string(frames) + " frames headless from scene " + options.scene + ", exit " +
        std::to_string(code));
  return code;
}

}  // namespace engine

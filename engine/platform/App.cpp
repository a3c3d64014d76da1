#include "engine/platform/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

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

  // Declared before the runtime so that it outlives it: GPU objects go before their context.
  std::unique_ptr<Window> window;
  Runtime rt(cfg);
  rt.screenWidth = options.width;
  rt.screenHeight = options.height;
  // Systems in frame order: the script queues input before input is applied.
  InputScript& script = rt.AddSystem<InputScript>();
  InputSystem& input = rt.AddSystem<InputSystem>();
  SceneManager::Instance();

  bool wantPictures = !options.screenshotsDir.empty();
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  if (!options.headless) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) {
      wo.headless = false;
      window = Window::Open(wo, &error);
      // SDL may fall back to its offscreen driver: that is no window a player sees.
      if (window && window->videoDriver() == "offscreen") window.reset();
      if (!window) Say("no window could be opened (" + error + "); running headless");
    } else {
      Say("no display; running headless");
    }
  }
  if (!window) {
    wo.headless = true;
    wo.wantGL = wantPictures;
    window = Window::Open(wo, &error);
    if (!window && wantPictures) {
      Say("no OpenGL for screenshots (" + error + "); running without pictures");
      wo.wantGL = false;
      window = Window::Open(wo, &error);
    }
  }
  bool onScreen = window && window->onScreen();
  if (!onScreen && !options.headless) {
    // No window after all: the deterministic headless clock, as with --headless.
    rt.SetFixedFrameStep(1.0 / 60.0);
  }
  Renderer& renderer = Renderer::Get();
  bool gl = window && window->hasGL() && renderer.UseOpenGL(&error);
  if (window && window->hasGL() && !gl) Say("OpenGL renderer unavailable: " + error);
  // The widget layer after the renderer, so that it draws over the 3D view.
  UiSystem& ui = UiSystem::Get();
  if (gl && !ui.InitGraphics(window->sdlWindow(), window->glContext(), &error)) Say("GUI unavailable: " + error);
  if (window)
    window->AddEventHook([](const SDL_Event& e) {
      if (auto* u = UiSystem::TryGet()) u->OnSdlEvent(e);
    });
  if (wantPictures) {
    std::filesystem::create_directories(options.screenshotsDir, ec);
    if (ec) {
      Say("--screenshots: cannot create " + options.screenshotsDir + ": " + ec.message());
      return 2;
    }
  }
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
  bool saidNoPictures = false;
  while (!rt.quitRequested()) {
    if (options.frames >= 0 && frames >= options.frames) break;
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (window) {
      WindowEvents ev;
      window->PollEvents(input, ev);
      if (ev.quitRequested) rt.RequestQuit(0);
      if (ev.focusChanged) rt.SetFocused(ev.focused);
      if (ev.pauseChanged) rt.SetPaused(ev.paused);
    }
    rt.Frame(dt);
    ++frames;
    if (wantPictures && frames % options.screenshotEvery == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "frame_%06d.png", frames);
      if (!renderer.SaveScreenshot((std::filesystem::path(options.screenshotsDir) / name).string()) &&
          !saidNoPictures) {
        Say("screenshots need OpenGL; none are written in this run");
        saidNoPictures = true;
      }
    }
    if (window) window->Swap();
    if (!options.script.empty() && script.finished() && !script.failed() && !onScreen && options.frames < 0) {
      break;  // a headless scripted run ends with its script
    }
    if (onScreen && rt.targetFrameRate > 0) {
      auto budget = std::chrono::duration<double>(1.0 / rt.targetFrameRate);
      auto spent = std::chrono::steady_clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  if (!rt.quitRequested()) rt.RequestQuit(0);
  int code = rt.exitCode();
  rt.Shutdown();
  ui.ShutdownGraphics();  // while the GL context still lives
  if (script.failed()) {
    Say(script.failure());
    code = 3;
  }
  if (!onScreen)
    Say("ran " + std::to_string(frames) + " frames headless from scene " + options.scene + ", exit " +
        std::to_string(code));
  return code;
}

}  // namespace engine

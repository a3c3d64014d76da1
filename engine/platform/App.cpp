#include "engine/platform/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr int kExitConfiguration = 2;
constexpr int kExitScriptFailed = 3;

void Say(const std::string& line) {
  std::fprintf(stderr, "blockrescue: %s\n", line.c_str());
  std::fflush(stderr);
}

// Everything the options name is checked before any system starts, so that a bad option
// is one line and exit 2 and nothing else happens.
bool CheckOptions(const AppOptions& options, const AppHooks& hooks, RuntimeConfig& cfg) {
  cfg.headless = options.headless;
  cfg.seed = options.seed;
  cfg.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  const AssetsSearch assets = FindAssetsDir();
  if (assets.dir.empty()) {
    Say(assets.problem);
    return false;
  }
  cfg.assetsDir = assets.dir;
  cfg.fixedFrameStep = options.headless ? kHeadlessFrameStep : 0.0;
  cfg.developmentRun = hooks.developmentRun;

  std::error_code ec;
  std::filesystem::create_directories(cfg.dataDir, ec);
  if (ec || !std::filesystem::is_directory(cfg.dataDir)) {
    Say("cannot use the data directory " + cfg.dataDir + ": " + (ec ? ec.message() : "not a directory"));
    return false;
  }
  std::string error;
  if (!Settings::LoadFile(cfg.assetsDir + "/settings.yaml", &error)) {
    Say("settings: " + error);
    return false;
  }
  if (!SceneFile::IsPlainName(options.scene)) {
    Say("--scene: '" + options.scene + "' is not a plain scene name (letters, digits, '_' and '-')");
    return false;
  }
  if (!std::filesystem::is_regular_file(SceneFile::ScenePath(options.scene), ec)) {
    Say("first scene: no scene file " + SceneFile::ScenePath(options.scene));
    return false;
  }
  if (!options.screenshotsDir.empty()) {
    std::filesystem::create_directories(options.screenshotsDir, ec);
    if (ec) {
      Say("--screenshots: cannot create " + options.screenshotsDir + ": " + ec.message());
      return false;
    }
  }
  return true;
}

// Whether there is a screen is SDL's decision, not the environment's: its default video driver
// starts (X11, Wayland, KMS/DRM, Android, a browser canvas...) and is not one that draws nowhere.
// The probe holds the video subsystem until the window has opened, so it starts only once.
class DisplayProbe {
 public:
  DisplayProbe() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the run's (QuitSignals)
#if defined(__linux__) && !defined(__ANDROID__)
    // Wayland's socket lives in the runtime folder: without one it cannot connect, and libwayland
    // says so on stderr, so SDL tries the others only (a user's SDL_VIDEODRIVER still wins).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    narrowed_ = !runtime || !*runtime;
    if (narrowed_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
#endif
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* driver = started_ ? SDL_GetCurrentVideoDriver() : nullptr;
    const std::string name = driver ? driver : "";
    onScreen_ = started_ && !name.empty() && name != "offscreen" && name != "dummy";
  }
  ~DisplayProbe() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (narrowed_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;
  bool onScreen() const { return onScreen_; }

 private:
  bool started_ = false;
  bool onScreen_ = false;
  bool narrowed_ = false;
};

// A window on screen when the run wants one and a display opens it; otherwise the headless window,
// with an offscreen GL context when pictures are wanted and one can be made.
std::unique_ptr<Window> OpenWindow(const AppOptions& options) {
  std::string error;
  std::unique_ptr<Window> window;
  bool wantPictures = !options.screenshotsDir.empty();
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  if (options.gles) wo.gles = true;
  if (!options.headless) {
    DisplayProbe display;
    if (display.onScreen()) {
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
  return window;
}

// One run of the game. The window is declared first so that it outlives the runtime: GPU objects go
// before their context.
class AppRun {
 public:
  AppRun(const AppOptions& options, const RuntimeConfig& cfg) : options_(options), rt_(std::make_unique<Runtime>(cfg)) {
    rt_->screenWidth = options_.width;
    rt_->screenHeight = options_.height;
    AddEngineSystems(*rt_);
    script_ = &Runtime::Get<InputScript>();
    input_ = &Runtime::Get<InputSystem>();
    renderer_ = &Runtime::Get<Renderer>();
    ui_ = &Runtime::Get<UiSystem>();
  }

  // The window keeps the screen at its drawable size, so it opens once the runtime is there.
  void OpenDisplay() {
    window_ = OpenWindow(options_);
    onScreen_ = window_ && window_->onScreen();
    // No window after all: the deterministic headless clock, as with --headless.
    if (!onScreen_ && !options_.headless) rt_->SetFixedFrameStep(kHeadlessFrameStep);
  }

  // Drawing, the game's start-up hook, the script and the first scene. A failure here is a
  // configuration error.
  bool Start(const AppHooks& hooks) {
    Runtime& rt = *rt_;
    std::string error;
    bool gl = window_ && window_->hasGL() && renderer_->UseOpenGL(&error);
    if (window_ && window_->hasGL() && !gl) Say("OpenGL renderer unavailable: " + error);
    if (gl && !ui_->InitGraphics(window_->sdlWindow(), window_->glContext(), &error)) Say("GUI unavailable: " + error);
    if (window_)
      window_->AddEventHook([](const SDL_Event& e) {
        if (auto* u = Runtime::TryGet<UiSystem>()) u->OnSdlEvent(e);
      });
    if (hooks.onStart) hooks.onStart(rt, *script_);

    if (!options_.script.empty() && !script_->Load(options_.script, &error)) {
      Say(error);
      return false;
    }
    if (!SceneManager::LoadScene(options_.scene, LoadSceneMode::Single)) {
      Say("the first scene '" + options_.scene + "' could not be loaded (see the error above)");
      rt.Shutdown();
      return false;
    }
    return true;
  }

  // One frame; false once the run should end (quit, the frame budget, a signal, or the end of a
  // headless script). Everything a frame needs lives in this object, not on a caller's stack, so a
  // host that owns the loop (a browser's emscripten_set_main_loop) can call it once per callback.
  bool Step() {
    Runtime& rt = *rt_;
    if (!looping_) {
      looping_ = true;
      limit_ = options_.frames;
      if (limit_ < 0 && !onScreen_) limit_ = options_.headlessFrames;
      last_ = std::chrono::steady_clock::now();
    }
    if (rt.quitRequested()) return false;
    if (limit_ >= 0 && frames_ >= limit_) return false;
    if (int sig = QuitSignals::Received()) {
      Say(std::string("quitting on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
      rt.RequestQuit(0);
      return false;
    }
    frameStart_ = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(frameStart_ - last_).count();
    last_ = frameStart_;
    if (window_) {
      WindowEvents ev;
      window_->PollEvents(*input_, ev);
      if (ev.quitRequested) rt.RequestQuit(0);
      if (ev.focusChanged) rt.SetFocused(ev.focused);
      if (ev.pauseChanged) rt.SetPaused(ev.paused);
    }
    // Backgrounded: the turn draws nothing, so there is nothing to show or to take a picture of.
    drawn_ = !rt.paused();
    rt.Frame(dt);
    ++frames_;
    if (drawn_ && !options_.screenshotsDir.empty() && frames_ % options_.screenshotEvery == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "frame_%06d.png", frames_);
      if (!renderer_->SaveScreenshot((std::filesystem::path(options_.screenshotsDir) / name).string()) &&
          !saidNoPictures_) {
        Say("screenshots need OpenGL; none are written in this run");
        saidNoPictures_ = true;
      }
    }
    if (drawn_ && window_) window_->Swap();
    // A headless scripted run ends with its script.
    return !(!options_.script.empty() && script_->finished() && !script_->failed() && !onScreen_ &&
             options_.frames < 0);
  }

  // The desktop's pacing between frames (a browser paces by itself): on screen and backgrounded,
  // wait only for the events that bring the game back; else keep to the target frame rate.
  void Pace() const {
    if (onScreen_ && !drawn_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else if (onScreen_ && rt_->targetFrameRate > 0) {
      auto budget = std::chrono::duration<double>(1.0 / rt_->targetFrameRate);
      auto spent = std::chrono::steady_clock::now() - frameStart_;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }

  // Quits as a real quit does, then the exit code (a failed script expectation wins).
  int Finish() {
    Runtime& rt = *rt_;
    if (!rt.quitRequested()) rt.RequestQuit(0);
    int code = rt.exitCode();
    rt.Shutdown();
    ui_->ShutdownGraphics();  // while the GL context still lives
    if (script_->failed()) {
      Say(script_->failure());
      code = kExitScriptFailed;
    }
    if (!onScreen_)
      Say("ran " + std::to_string(frames_) + " frames headless from scene " + options_.scene + ", exit " +
          std::to_string(code));
    return code;
  }

 private:
  const AppOptions options_;  // a copy: the run holds all that its frames need
  std::unique_ptr<Window> window_;
  std::unique_ptr<Runtime> rt_;
  bool onScreen_ = false;
  InputScript* script_ = nullptr;
  InputSystem* input_ = nullptr;
  Renderer* renderer_ = nullptr;
  UiSystem* ui_ = nullptr;
  int frames_ = 0;
  // The frame loop's state, kept between Step() calls.
  bool looping_ = false;
  int limit_ = -1;
  bool drawn_ = true;
  bool saidNoPictures_ = false;
  std::chrono::steady_clock::time_point last_{};
  std::chrono::steady_clock::time_point frameStart_{};
};

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  RuntimeConfig cfg;
  if (!CheckOptions(options, hooks, cfg)) return kExitConfiguration;
  // Before the display opens: the same handling with and without a window (SDL leaves signals to us).
  QuitSignals signals;
  // On the heap, as a host-driven loop needs it: the run outlives any one frame's call.
  auto run = std::make_unique<AppRun>(options, cfg);
  run->OpenDisplay();
  if (!run->Start(hooks)) return kExitConfiguration;
  while (run->Step()) run->Pace();
  return run->Finish();
}

}  // namespace engine

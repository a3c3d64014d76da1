// One rendered frame of the engine demo at 1080 x 1920, offscreen (OpenGL through EGL), GUI included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

void BM_EngineDemoFrame1080x1920(benchmark::State& state) {
  Debug::SetConsoleEcho(false);
  // Declared before the runtime so that an early return destroys the runtime first, while the
  // window still exists.
  std::unique_ptr<Window> window;
  RuntimeConfig cfg;
  cfg.assetsDir = DefaultAssetsDir();
  auto rt = std::make_unique<Runtime>(cfg);
  AddEngineSystems(*rt);
  std::string error;
  window = Window::Open({.headless = true, .wantGL = true, .width = 1080, .height = 1920}, &error);
  // The checks short-circuit: the renderer is switched to OpenGL only once a window with a GL
  // context exists.
  if (!window || !window->hasGL() || !Runtime::Get<Renderer>().UseOpenGL(&error)) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return;
  }
  Runtime::Get<UiSystem>().InitGraphics(window->sdlWindow(), window->glContext(), &error);
  if (!SceneManager::LoadScene("EngineDemo")) {
    state.SkipWithError("the demo scene does not load");
    return;
  }
  for (int i = 0; i < 30; ++i) rt->Frame();  // baked, fonts built, agents walking
  for (auto _ : state) {
    rt->Frame();
    window->Swap();
  }
  // The count of the last frame alone, not an average, read while the runtime is still there.
  state.counters["draws"] = static_cast<double>(Runtime::Get<Renderer>().lastFrame().drawCalls);
  // The GUI was set up with the window's context, so it lets go first, then the runtime, and the
  // window last.
  Runtime::Get<UiSystem>().ShutdownGraphics();
  rt.reset();
  window.reset();
}
// Wall time, since the default CPU time covers only the main thread and would miss waiting and
// work done on other threads.
BENCHMARK(BM_EngineDemoFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

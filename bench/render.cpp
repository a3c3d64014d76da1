// A rendered frame of a busy level: 200 objects (blocks, characters, a floor, glass, outlines) seen
// by a perspective main camera at 1080x1920, offscreen OpenGL (llvmpipe on the build machines), and
// the same frame with the null backend (the camera work alone).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;

void BuildLevel() {
  auto& camGo = GameObject::Create("Main Camera");
  camGo.set_tag("MainCamera");
  camGo.transform().set_position({0, 22, -16});
  camGo.transform().LookAt({0, 0, 0});
  auto& cam = camGo.AddComponent<Camera>();
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = {0.5f, 0.7f, 0.9f, 1};
  GameObject::Create("Light").AddComponent<Light>().transform().set_eulerAngles({50, -30, 0});

  auto& floor = GameObject::Create("Floor");
  floor.transform().set_localScale({2, 1, 2});
  floor.AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(PrimitiveType::Plane);
  floor.AddComponent<MeshRenderer>().sharedMaterial->color = {0.3f, 0.7f, 0.3f, 1};

  const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                 PrimitiveType::Cylinder};
  for (int i = 0; i < 199; ++i) {
    auto& go = GameObject::Create("Object");
    go.transform().set_position(
        {-9.0f + static_cast<float>(i % 14) * 1.4f, 0.5f, -9.0f + static_cast<float>(i / 14) * 1.4f});
    go.transform().set_localScale(Vector3::one() * 0.8f);
    go.AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(kinds[i % 4]);
    auto& r = go.AddComponent<MeshRenderer>();
    r.sharedMaterial->color = {0.9f, 0.3f + 0.002f * static_cast<float>(i), 0.2f, i % 10 == 0 ? 0.5f : 1.0f};
    if (i % 10 == 0) r.sharedMaterial->renderMode = RenderMode::Transparent;
    if (i % 25 == 0) go.AddComponent<Outline>().outlineColor = Color::black();
  }
}

void RunFrames(benchmark::State& state, bool gl) {
  Debug::SetConsoleEcho(false);
  std::unique_ptr<Window> window;
  if (gl) {
    std::string error;
    window = Window::Open({.headless = true, .wantGL = true, .width = kWidth, .height = kHeight}, &error);
    if (!window) {
      state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
      return;
    }
  }
  {
    Runtime rt(RuntimeConfig{});
    engine::AddEngineSystems(rt);
    Screen::SetSize(kWidth, kHeight);
    if (gl && !Runtime::Get<Renderer>().UseOpenGL()) {
      state.SkipWithError("OpenGL backend unavailable");
      return;
    }
    // The null run measures the renderer's own work: what each camera sees, culled and sorted.
    Runtime::Get<Renderer>().KeepDrawListsWithoutPixels(true);
    BuildLevel();
    rt.Frame();  // uploads
    for (auto _ : state) {
      rt.Frame();
      // Waits for the GPU so that the time is the frame's, not the queue's.
      benchmark::DoNotOptimize(Runtime::Get<Renderer>().ReadPixels(0, 0, 1, 1));
    }
    state.counters["drawCalls"] = Runtime::Get<Renderer>().lastFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(Runtime::Get<Renderer>().lastFrame().triangles);
  }
}

void BM_RenderFrameOpenGL(benchmark::State& state) { RunFrames(state, true); }
void BM_RenderFrameNull(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_RenderFrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrameNull)->Unit(benchmark::kMillisecond);

}  // namespace

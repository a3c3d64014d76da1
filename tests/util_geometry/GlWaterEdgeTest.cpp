// The normals effect in real pictures (offscreen OpenGL; skipped without a context): the water's
// foam shows exactly when a NormalsReplacementShader feeds it the scene's normals.
#include <gtest/gtest.h>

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
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/NormalsReplacementShader.h"

namespace {

// Draws a small scene seen from above in an offscreen OpenGL window and reads the red of the
// centre pixel to tell whether the water foams. The window is opened once for the suite, while
// each test gets its own Runtime, switched to OpenGL and set to the window's size. A test calls
// BuildScene, adds the normals effect or leaves it out, runs frames and then reads the pixel.
// Floor and background are black, the water blue and the foam white, so red can only come from
// foam.
constexpr int kSize = 64;

class GlWaterEdgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    window_ = engine::Window::Open({.headless = true, .wantGL = true, .width = kSize, .height = kSize}, &error);
    // Having no context is not a failure: the reason is kept so that SetUp can skip with it.
    if (!window_) skipReason_ = "no offscreen OpenGL context: " + error;
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << skipReason_;
    rt_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{});
    engine::AddEngineSystems(*rt_);
    engine::Debug::SetConsoleEcho(false);
    engine::Screen::SetSize(kSize, kSize);
    std::string error;
    ASSERT_TRUE(engine::Runtime::Get<engine::Renderer>().UseOpenGL(&error)) << error;
  }
  void TearDown() override {
    // The runtime ends with its test, before the suite closes the window whose context the
    // renderer draws with.
    rt_.reset();
    engine::Debug::SetConsoleEcho(true);
  }

  // A camera 10 units above a black floor, a blue water sheet just above the floor.
  engine::GameObject& BuildScene() {
    engine::GameObject& camGo = engine::GameObject::Create("Main Camera");
    camGo.set_tag("MainCamera");
    camGo.transform().set_position({0, 10, 0});
    // Aimed a hair off straight down, because a view direction parallel to the up axis leaves the
    // camera's roll undefined.
    camGo.transform().LookAt({0, 0, 0.001f});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = engine::Color::black();
    Sheet("Floor", 0, engine::Color::black());
    auto& water = Sheet("Water", 0.005f, {0, 0, 1, 0.6f});
    water.sharedMaterial->renderMode = engine::RenderMode::Transparent;
    water.sharedMaterial->shader = "WaterEdge";
    water.sharedMaterial->SetColor("_FoamColor", engine::Color::white());
    return camGo;
  }
  engine::MeshRenderer& Sheet(const std::string& name, float y, engine::Color color) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().set_position({0, y, 0});
    go.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Plane);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.sharedMaterial->color = color;
    // The scene has no light, so the colour must show as it is set.
    r.sharedMaterial->lit = false;
    return r;
  }
  int RedAtCentre() {
    auto p = engine::Runtime::Get<engine::Renderer>().ReadPixels(kSize / 2, kSize / 2, 1, 1, nullptr);
    return p.size() == 4 ? p[0] : -1;
  }

  static inline std::unique_ptr<engine::Window> window_;
  static inline std::string skipReason_;
  std::unique_ptr<engine::Runtime> rt_;
};

TEST_F(GlWaterEdgeTest, FoamNeedsTheNormalsEffect) {
  BuildScene();
  rt_->Frame();
  // Black and blue hold no red; 5 of 255 is slack for rounding.
  EXPECT_LE(RedAtCentre(), 5);  // no normals texture: plain water
}

TEST_F(GlWaterEdgeTest, WithTheEffectShallowWaterFoams) {
  BuildScene().AddComponent<NormalsReplacementShader>();
  // The first frame sets up the normals camera and its texture; the second is drawn with both in
  // place from the start.
  rt_->Frame();
  rt_->Frame();
  EXPECT_GE(RedAtCentre(), 200);  // the floor lies right under the water
}

}  // namespace

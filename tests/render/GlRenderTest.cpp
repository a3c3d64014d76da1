// Real pictures through an offscreen OpenGL context (SDL's offscreen driver). Skipped when no
// context can be made on this machine.
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace render_test {
namespace {

constexpr int kSize = 64;

struct Pixel {
  int r, g, b, a;
};

class GlRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    window_ = Window::Open({.headless = true, .wantGL = true, .width = kSize, .height = kSize}, &error);
    if (!window_) skipReason_ = "no offscreen OpenGL context: " + error;
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << skipReason_;
    rt_ = std::make_unique<Runtime>(RuntimeConfig{});
    engine::AddEngineSystems(*rt_);
    Debug::SetConsoleEcho(false);
    Screen::SetSize(kSize, kSize);
    std::string error;
    ASSERT_TRUE(Runtime::Get<Renderer>().UseOpenGL(&error)) << error;
    RenderSettings::set_ambientLight({0.2f, 0.2f, 0.2f, 1});
  }
  void TearDown() override {
    rt_.reset();
    Debug::SetConsoleEcho(true);
  }

  Camera& MakeCamera(Color background = Color::blue()) {
    GameObject& go = GameObject::Create("Camera");
    go.set_tag("MainCamera");
    go.transform().set_position({0, 0, -5});
    auto& cam = go.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = background;
    return cam;
  }
  MeshRenderer& MakeMesh(PrimitiveType type, Vector3 position, Color color, bool lit = false) {
    GameObject& go = GameObject::Create("Mesh");
    go.transform().set_position(position);
    go.AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(type);
    auto& r = go.AddComponent<MeshRenderer>();
    r.sharedMaterial->color = color;
    r.sharedMaterial->lit = lit;
    if (color.a < 1) r.sharedMaterial->renderMode = RenderMode::Transparent;
    return r;
  }
  Light& MakeLight(Vector3 direction) {
    GameObject& go = GameObject::Create("Light");
    go.transform().set_rotation(Quaternion::LookRotation(direction));
    return go.AddComponent<Light>();
  }
  struct ShadowScene {
    MeshRenderer& floor;
    Light& light;
  };
  // Looking straight down at a lit 4 x 4 floor (16 pixels a world unit, x to the right) with a unit
  // cube standing over its middle; the light travels down and to +x, so the cube's shadow falls on
  // x 0 .. 2 of the floor.
  ShadowScene MakeShadowScene() {
    Camera& cam = MakeCamera(Color::black());
    cam.transform().set_position({0, 5, 0});
    cam.transform().set_rotation(Quaternion::Euler(90, 0, 0));
    cam.orthographic = true;
    cam.orthographicSize = 2;
    MeshRenderer& floor = MakeMesh(PrimitiveType::Cube, {0, -0.5f, 0}, Color::white(), true);
    floor.transform().set_localScale({4, 1, 4});
    MakeMesh(PrimitiveType::Cube, {0, 1, 0}, Color::white(), true);
    return {floor, MakeLight(Vector3{1, -1, 0}.normalized())};
  }
  Pixel At(int x, int y, RenderTexture* target = nullptr) {
    auto p = Runtime::Get<Renderer>().ReadPixels(x, y, 1, 1, target);
    if (p.size() != 4) return {-1, -1, -1, -1};
    return {p[0], p[1], p[2], p[3]};
  }

  static inline std::unique_ptr<Window> window_;
  static inline std::string skipReason_;
  std::unique_ptr<Runtime> rt_;
};

TEST_F(GlRenderTest, LitCubeOverTheBackground) {
  MakeCamera();
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::red(), true);
  Light& light = MakeLight({0, 0, 1});  // shining along +z, onto the face the camera sees
  rt_->Frame();
  Pixel centre = At(32, 32), corner = At(1, 1);
  EXPECT_GE(centre.r, 250);  // ambient 0.2 + full light, clamped
  EXPECT_LE(centre.g, 5);
  EXPECT_LE(corner.r, 5);
  EXPECT_GE(corner.b, 250);
  // Light from behind leaves the visible face with the ambient part only.
  light.transform().set_rotation(Quaternion::LookRotation({0, 0, -1}));
  rt_->Frame();
  EXPECT_NEAR(At(32, 32).r, 51, 3);
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().drawCalls, 1);
}

TEST_F(GlRenderTest, SkyGradientAndHemisphereAmbient) {
  Camera& cam = MakeCamera(Color::black());
  cam.clearFlags = CameraClearFlags::Skybox;
  SceneLook& look = RenderSettings::current();
  look.sky = true;
  look.skyTopColor = {0, 0, 1, 1};
  look.skyHorizonColor = {1, 0, 0, 1};
  rt_->Frame();
  Pixel top = At(32, kSize - 1), bottom = At(32, 0), middle = At(32, kSize / 2);
  EXPECT_GE(top.b, 250);
  EXPECT_LE(top.r, 5);
  EXPECT_GE(bottom.r, 245);
  EXPECT_LE(bottom.b, 10);
  EXPECT_GT(middle.r, 20);
  EXPECT_GT(middle.b, 20);
  // SolidColor keeps the flat background whatever the sky.
  cam.clearFlags = CameraClearFlags::SolidColor;
  rt_->Frame();
  EXPECT_LE(At(32, kSize - 1).b, 5);

  // No directional light: a face turned up takes the sky colour, one turned down the ground's, one
  // facing sideways half of each; a flat ambient gives every face the same.
  look.ambientMode = AmbientMode::Hemisphere;
  look.ambientSkyColor = {0, 0, 0.8f, 1};
  look.ambientGroundColor = {0.8f, 0, 0, 1};
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::white(), true);
  struct Case {
    Vector3 cameraAt, cameraEuler;  // seeing the cube's top, bottom and a side
    int r, b;
  };
  for (Case c : {Case{{0, 5, 0}, {90, 0, 0}, 0, 204}, Case{{0, -5, 0}, {-90, 0, 0}, 204, 0},
                 Case{{0, 0, -5}, {0, 0, 0}, 102, 102}}) {
    cam.transform().set_position(c.cameraAt);
    cam.transform().set_eulerAngles(c.cameraEuler);
    rt_->Frame();
    Pixel p = At(32, 32);
    EXPECT_NEAR(p.r, c.r, 6) << c.cameraAt.y;
    EXPECT_NEAR(p.b, c.b, 6) << c.cameraAt.y;
  }
  look.ambientMode = AmbientMode::Flat;
  look.ambientLight = {0, 0.6f, 0, 1};
  rt_->Frame();
  EXPECT_NEAR(At(32, 32).g, 153, 3);
}

TEST_F(GlRenderTest, GridCellsShowOnUpwardFaces) {
  Camera& cam = MakeCamera(Color::black());
  cam.transform().set_position({0, 5, 0});
  cam.transform().set_rotation(Quaternion::Euler(90, 0, 0));  // looking straight down
  cam.orthographic = true;
  cam.orthographicSize = 2;  // 4 x 4 world units over 64 pixels: 16 pixels a cell
  MeshRenderer& floor = MakeMesh(PrimitiveType::Cube, {0, -0.5f, 0}, Color::white());
  floor.transform().set_localScale({4, 1, 4});
  rt_->Frame();
  EXPECT_GE(At(32, 32).r, 250);  // no cell size: plain
  floor.sharedMaterial->SetFloat("_GridCellSize", 1);
  floor.sharedMaterial->SetFloat("_GridLineWidth", 0.1f);
  floor.sharedMaterial->SetColor("_GridLineColor", {0, 0, 0, 1});
  rt_->Frame();
  EXPECT_LE(At(32, 32).r, 40);   // the edge between the middle cells
  EXPECT_GE(At(40, 40).r, 250);  // a cell's middle
  EXPECT_LE(At(16, 40).r, 40);   // the next edge, one cell over
}

TEST_F(GlRenderTest, ShadowsDarkenTheFloorBehindACaster) {
  auto [floor, light] = MakeShadowScene();
  auto floorAt = [&](float x) { return At(32 + static_cast<int>(x * 16), 32).r; };
  const int lit = 51 + 180;  // ambient 0.2 + cos 45°
  rt_->Frame();
  EXPECT_NEAR(floorAt(1.25f), lit, 4) << "no shadows unless the light asks";
  struct Case {
    LightShadows kind;
    float strength;
    bool receive;
    int shadowed;
  };
  for (Case c : {Case{LightShadows::Hard, 1, true, 51}, Case{LightShadows::Soft, 1, true, 51},
                 Case{LightShadows::Soft, 0.5f, true, 141}, Case{LightShadows::Soft, 1, false, lit}}) {
    light.shadows = c.kind;
    light.shadowStrength = c.strength;
    floor.receiveShadows = c.receive;
    rt_->Frame();
    EXPECT_NEAR(floorAt(1.25f), c.shadowed, 6) << static_cast<int>(c.kind) << " " << c.strength;
    EXPECT_NEAR(floorAt(-1.5f), lit, 4) << "the floor before the caster stays lit";
  }
}

TEST_F(GlRenderTest, SoftShadowsBlendTheirEdgesOverMorePixelsThanHardOnes) {
  Light& light = MakeShadowScene().light;
  light.shadowResolution = 32;  // texels of about a fifth of a unit: edges a few pixels wide
  light.shadowSoftness = 2;
  const int lit = 51 + 180, shadowed = 51;
  // Down the column at x 1.25, across both side edges of the cube's shadow (z ±0.5). Soft shadows
  // alternate their taps from pixel to pixel, so each value is the mean of a 2x2 block.
  auto blended = [&] {
    int count = 0;
    for (int y = 2; y < kSize - 2; y += 2) {
      int sum = 0;
      for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) sum += At(52 + dx, y + dy).r;
      const int v = sum / 4;
      EXPECT_TRUE(v >= shadowed - 6 && v <= lit + 4) << y << ": " << v;
      if (v > shadowed + 10 && v < lit - 10) ++count;
    }
    return count;
  };
  light.shadows = LightShadows::Hard;
  rt_->Frame();
  const int hard = blended();
  EXPECT_LT(At(52, 32).r, shadowed + 10) << "the middle of the shadow is dark";
  light.shadows = LightShadows::Soft;
  rt_->Frame();
  const int soft = blended();
  EXPECT_LT(At(52, 32).r, shadowed + 10);
  EXPECT_GT(soft, hard) << "hard " << hard << ", soft " << soft;
  EXPECT_GE(soft, 4) << "a penumbra on each side";
}

TEST_F(GlRenderTest, WaterTakesTheSunsShadows) {
  Light& light = MakeShadowScene().light;
  MeshRenderer& water = MakeMesh(PrimitiveType::Plane, {0, 0.01f, 0}, {0.2f, 0.6f, 1, 1}, true);
  water.transform().set_localScale({0.4f, 1, 0.4f});  // the plane is 10 units a side
  water.sharedMaterial->shader = "WaterEdge";
  water.castShadows = false;
  auto waterAt = [&](float x) { return At(32 + static_cast<int>(x * 16), 32).b; };
  rt_->Frame();
  const int open = waterAt(-1.5f);
  EXPECT_NEAR(waterAt(1.25f), open, 4) << "no shadows unless the light asks";
  light.shadows = LightShadows::Soft;
  rt_->Frame();
  EXPECT_NEAR(waterAt(-1.5f), open, 4);
  EXPECT_LT(waterAt(1.25f), open - 100) << "the cube's shadow on the water";
  water.receiveShadows = false;
  rt_->Frame();
  EXPECT_NEAR(waterAt(1.25f), open, 4);
}

TEST_F(GlRenderTest, TransparentSurfacesBlendBackToFront) {
  MakeCamera(Color::black());
  MakeMesh(PrimitiveType::Quad, {0, 0, 2}, Color::white());   // opaque wall
  MakeMesh(PrimitiveType::Quad, {0, 0, 1}, {0, 1, 0, 0.5f});  // far glass
  MakeMesh(PrimitiveType::Quad, {0, 0, 0}, {1, 0, 0, 0.5f});  // near glass
  rt_->Frame();
  Pixel p = At(32, 32);
  // white, then green at half, then red at half: (0.5 + 0.25, 0.25 + 0.5 * 0.5... ) worked out:
  // after green: (0.5, 1.0, 0.5); after red: (0.75, 0.5, 0.25).
  EXPECT_NEAR(p.r, 191, 3);
  EXPECT_NEAR(p.g, 128, 3);
  EXPECT_NEAR(p.b, 64, 3);
}

TEST_F(GlRenderTest, OutlineDrawsARimAroundTheObject) {
  MakeCamera(Color::blue());
  auto& cube = MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  // The cube spans about 15 pixels each side of the centre at this distance.
  int edge = 0;
  rt_->Frame();
  for (int x = 32; x < kSize; ++x)
    if (At(x, 32).r < 128) {
      edge = x;
      break;
    }
  ASSERT_GT(edge, 36);
  EXPECT_GE(At(edge + 1, 32).b, 250);  // background right outside the cube

  auto& outline = cube.gameObject().AddComponent<Outline>();
  outline.outlineColor = Color::green();
  outline.outlineWidth = 4;
  rt_->Frame();
  EXPECT_GE(At(edge + 1, 32).g, 250);
  EXPECT_LE(At(edge + 1, 32).b, 5);
  EXPECT_GE(At(edge + 6, 32).b, 250);  // and no wider than asked
  EXPECT_GE(At(32, 32).r, 250);        // the object itself keeps its colour
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().outlines, 1);
}

TEST_F(GlRenderTest, OverlayCameraDrawsOverItsBaseWithDepthCleared) {
  Camera& base = MakeCamera(Color::blue());
  base.cullingMask = 1 << 0;
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  auto& behind = MakeMesh(PrimitiveType::Sphere, {0, 0, 3}, Color::green());
  behind.gameObject().set_layer(1);
  GameObject& go = GameObject::Create("Overlay");
  go.transform().set_position({0, 0, -5});
  auto& overlay = go.AddComponent<Camera>();
  overlay.renderType = CameraRenderType::Overlay;
  overlay.cullingMask = 1 << 1;
  rt_->Frame();
  EXPECT_GE(At(32, 32).r, 250);  // not stacked yet: the overlay draws nothing
  base.cameraStack.push_back(&overlay);
  rt_->Frame();
  Pixel p = At(32, 32);
  EXPECT_GE(p.g, 250);  // behind the cube, yet drawn over it
  EXPECT_LE(p.r, 5);
  EXPECT_GE(At(1, 1).b, 250);  // the base's background survives
}

TEST_F(GlRenderTest, ViewportRectLimitsDrawingAndClearing) {
  Camera& cam = MakeCamera(Color::blue());
  cam.rect = {0, 0, 0.5f, 1};
  rt_->Frame();
  EXPECT_GE(At(10, 32).b, 250);
  Pixel right = At(50, 32);
  EXPECT_EQ(right.b, 0);  // no camera draws there: black
}

TEST_F(GlRenderTest, DrawMeshShowsForOneFrame) {
  MakeCamera(Color::blue());
  auto mat = std::make_shared<Material>();
  mat->color = Color::yellow();
  mat->lit = false;
  Graphics::DrawMesh(Mesh::Primitive(PrimitiveType::Quad), Matrix4x4::Scale({2, 2, 2}), mat, 0);
  rt_->Frame();
  EXPECT_GE(At(32, 32).r, 250);
  rt_->Frame();
  EXPECT_GE(At(32, 32).b, 250);
}

TEST_F(GlRenderTest, NormalsPassFillsARenderTextureThatWaterReads) {
  // The source camera looks down at a floor; a normals camera copied from it renders into a texture
  // published as "_CameraNormalsTexture", which the water material reads for its foam.
  Camera& cam = MakeCamera(Color::black());
  cam.transform().set_position({0, 10, 0});
  cam.transform().LookAt({0, 0, 0.001f});
  MakeMesh(PrimitiveType::Plane, {0, 0, 0}, Color::black());
  GameObject& ngo = GameObject::Create("Normals camera");
  ngo.transform().SetParent(&cam.transform(), false);
  auto& normalsCam = ngo.AddComponent<Camera>();
  normalsCam.CopyFrom(cam);
  auto rt = std::make_shared<RenderTexture>(cam.pixelWidth(), cam.pixelHeight(), 24);
  normalsCam.targetTexture = rt;
  normalsCam.depth = cam.depth - 1;
  normalsCam.SetReplacementShader(Shader::Find("Normals"), "RenderType");
  Shader::SetGlobalTexture("_CameraNormalsTexture", rt);

  auto& water = MakeMesh(PrimitiveType::Plane, {0, 0.005f, 0}, {0, 0, 1, 0.6f});
  water.sharedMaterial->shader = "WaterEdge";
  water.sharedMaterial->SetColor("_FoamColor", Color::white());
  rt_->Frame();
  // The floor faces the camera: view-space normal +z, encoded (0.5, 0.5, 1). Water is left out.
  Pixel n = At(32, 32, rt.get());
  EXPECT_NEAR(n.r, 128, 3);
  EXPECT_NEAR(n.g, 128, 3);
  EXPECT_GE(n.b, 250);
  Pixel shallow = At(32, 32);
  EXPECT_GE(shallow.r, 200);  // foam: the floor is right under the water

  water.transform().set_position({0, 3, 0});
  rt_->Frame();
  Pixel deep = At(32, 32);
  EXPECT_LE(deep.r, 5);  // deep water keeps its own colour
  EXPECT_GT(deep.b, 20);
}

TEST_F(GlRenderTest, DebugLinesAreDrawnOverTheScene) {
  MakeCamera(Color::black());
  DebugDraw::Line({-3, 0, 0}, {3, 0, 0}, Color::yellow());
  rt_->Frame();
  bool found = false;
  for (int y = 30; y <= 34; ++y) found = found || At(32, y).r > 200;
  EXPECT_TRUE(found);
}

TEST_F(GlRenderTest, ScreenshotIsAnUprightPng) {
  Camera& top = MakeCamera(Color::red());
  top.rect = {0, 0.5f, 1, 0.5f};
  GameObject& go = GameObject::Create("Bottom");
  auto& bottom = go.AddComponent<Camera>();
  bottom.clearFlags = CameraClearFlags::SolidColor;
  bottom.backgroundColor = Color::blue();
  bottom.rect = {0, 0, 1, 0.5f};
  rt_->Frame();
  std::string path = ::testing::TempDir() + "/render_shot.png";
  ASSERT_TRUE(Runtime::Get<Renderer>().SaveScreenshot(path));
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  EXPECT_EQ(img[0], 255);                                         // first row of the file: the top, red
  EXPECT_EQ(img[3], 255);                                         // opaque even where alpha was cleared to 0
  EXPECT_EQ(img[(static_cast<size_t>(h - 1) * w) * 4 + 2], 255);  // last row: blue
  stbi_image_free(img);
  std::filesystem::remove(path);
  EXPECT_FALSE(Runtime::Get<Renderer>().SaveScreenshot("/nonexistent-dir/x/shot.png"));
}

}  // namespace
}  // namespace render_test

// Small helpers shared by the render suites: a runtime with a known screen size, objects with a
// camera or a mesh, and a backend that records what it is given.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

namespace render_test {

using namespace engine;

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct RuntimeFixture : ::testing::Test {
  RuntimeFixture() { Screen::SetSize(400, 800); }

  Camera& MakeCamera(Vector3 position, Vector3 lookAt, const std::string& tag = "MainCamera") {
    GameObject& go = GameObject::Create("Camera");
    go.set_tag(tag);
    go.transform().set_position(position);
    go.transform().LookAt(lookAt);
    return go.AddComponent<Camera>();
  }

  MeshRenderer& MakeMesh(PrimitiveType type, Vector3 position, Color color = Color::white(), int layer = 0) {
    GameObject& go = GameObject::Create("Mesh");
    go.set_layer(layer);
    go.transform().set_position(position);
    go.AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(type);
    auto& r = go.AddComponent<MeshRenderer>();
    r.sharedMaterial->color = color;
    return r;
  }

  test_support::LogCapture log;
  test_support::World engineWorld;
  Runtime& rt = engineWorld.runtime;
};

// Keeps a copy of every pass; draws nothing.
class RecordingBackend final : public RenderBackend {
 public:
  struct Recorded {
    CameraPass pass;
    std::vector<std::string> opaqueNames, transparentNames;
    size_t lineCount = 0;  // the pass only borrows the renderer's list
    int shadows = 0;       // the lighting's shadow kind (a shadow map was "drawn")
  };
  // The frame's shadow pass: its casters by material name and its view.
  struct Shadow {
    std::vector<std::string> casterNames;
    Matrix4x4 viewProjection;
    std::vector<const Mesh*> casterMeshes;
  };
  explicit RecordingBackend(std::vector<Recorded>* out, std::vector<Shadow>* shadows = nullptr)
      : out_(out), shadows_(shadows) {}
  const char* name() const override { return "recording"; }
  bool draws() const override { return false; }
  void BeginFrame(int, int) override {
    out_->clear();
    if (shadows_) shadows_->clear();
  }
  bool DrawShadowMap(const ShadowPass& pass) override {
    if (!shadows_) return false;
    Shadow s{{}, pass.projection * pass.view, {}};
    for (auto& i : pass.casters) {
      s.casterNames.push_back(i.material->name);
      s.casterMeshes.push_back(i.mesh);
    }
    shadows_->push_back(std::move(s));
    return true;
  }
  void DrawPass(const CameraPass& pass, const LightingState& light, const ShaderGlobals&) override {
    Recorded r{pass, {}, {}, pass.lines ? pass.lines->size() : 0, light.shadows};
    r.pass.lines = nullptr;
    for (auto& i : pass.opaque) r.opaqueNames.push_back(i.material->name);
    for (auto& i : pass.transparent) r.transparentNames.push_back(i.material->name);
    out_->push_back(std::move(r));
  }
  void EndFrame() override {}
  bool ReadPixels(RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override { return false; }

 private:
  std::vector<Recorded>* out_;
  std::vector<Shadow>* shadows_;
};

}  // namespace render_test

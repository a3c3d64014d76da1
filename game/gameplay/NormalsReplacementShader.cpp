#include "game/gameplay/NormalsReplacementShader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

BR_REGISTER_COMPONENT(NormalsReplacementShader);

void NormalsReplacementShader::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  engine::DescribeShader(v, "normalsShader", normalsShader);
}

void NormalsReplacementShader::Start() {
  engine::Camera* source = gameObject().GetComponent<engine::Camera>();
  if (!source) {
    // The engine's warning: a misplaced component must show even with the game's warnings off.
    engine::Debug::LogWarning("NormalsReplacementShader on \"" + gameObject().name() + "\" needs a camera");
    return;
  }
  if (!normalsShader) normalsShader = engine::Shader::Find("Normals");

  renderTexture = std::make_shared<engine::RenderTexture>(source->pixelWidth(), source->pixelHeight(), 24);
  engine::Shader::SetGlobalTexture(kGlobalTextureName, renderTexture);

  engine::GameObject& go = engine::GameObject::Create("Normals camera");
  engine::Camera& normals = go.AddComponent<engine::Camera>();
  normals.CopyFrom(*source);
  go.transform().SetParent(&transform(), false);
  normals.targetTexture = renderTexture;
  // Its picture is the normals texture already; a depth pre-pass of its own would be wasted.
  normals.depthTextureMode = engine::DepthTextureMode::None;
  normals.SetReplacementShader(normalsShader, "RenderType");
  normals.depth = source->depth - 1.0f;  // before the source camera, which reads the texture
  camera = engine::Ref<engine::Camera>(normals);
}

// What the renderer hands a backend: per camera pass, the view, the target and the sorted lists of
// things to draw. Everything here lives for one call; pointers are not kept.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Shader;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  Matrix4x4 normalMatrix;  // inverse transpose of the model matrix
  float viewDepth = 0;     // distance in front of the camera (sorting)
  bool mirrored = false;   // negative scale: the winding flips
  bool receiveShadows = true;
};

struct OutlineItem {
  const Mesh* mesh = nullptr;
  Matrix4x4 model;
  Matrix4x4 normalMatrix;
  Color color;
  float width = 0;  // pixels
  bool mirrored = false;
};

struct DebugLine {
  Vector3 a, b;
  Color color;
  double until = 0;  // game time it stays drawn to (exclusive); 0 for one frame
};

struct LightingState {
  bool hasLight = false;
  Vector3 direction{0, -1, 0};  // where the light travels, world space
  Color color = Color::white();
  float intensity = 1;
  // Ambient light by normal.y: ground below, sky above (equal for a flat ambient).
  Color ambientSky, ambientGround;
  // The light's shadow map of this frame, when one was drawn: 0 none, 1 hard, 2 soft.
  int shadows = 0;
  Matrix4x4 shadowViewProjection;  // world to the map's clip space
  float shadowStrength = 1, shadowBias = 0, shadowNormalBias = 0, shadowSoftness = 1;
  int shadowResolution = 1;
};

// The light's view of the shadow casters, drawn into the backend's shadow map before the cameras.
struct ShadowPass {
  Matrix4x4 view, projection;
  int resolution = 2048;
  std::vector<DrawItem> casters;
};

struct CameraPass {
  Matrix4x4 view, projection;
  // Viewport in pixels of the target (origin bottom-left).
  int x = 0, y = 0, width = 1, height = 1;
  RenderTexture* target = nullptr;  // null: the screen
  bool clearColor = false, clearDepth = false;
  Color background;
  // Clearing draws a vertical gradient (horizon at the bottom of the viewport, top above) instead.
  bool skyGradient = false;
  Color skyTop, skyHorizon;
  float nearClip = 0.3f, farClip = 1000.0f;
  bool orthographic = false;
  const Shader* replacement = nullptr;  // draw every item with this program
  std::vector<DrawItem> opaque;         // front to back
  std::vector<DrawItem> transparent;    // back to front
  std::vector<OutlineItem> outlines;
  const std::vector<DebugLine>* lines = nullptr;
};

}  // namespace engine

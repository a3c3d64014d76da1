// Immediate drawing: a mesh with a material and a matrix, for the frame being built only. Draws
// submitted before the frame's rendering appear in that frame and are then forgotten; submit again
// every frame to keep something on screen.
#pragma once
#include <memory>

#include "engine/math/Matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Mesh;

class Graphics {
 public:
  // `layer` is checked against each camera's culling mask; a camera limits the draw to that camera.
  static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                       const std::shared_ptr<Material>& material, int layer, Camera* camera = nullptr);
  static void DrawMesh(const std::shared_ptr<Mesh>& mesh, Vector3 position, Quaternion rotation,
                       const std::shared_ptr<Material>& material, int layer, Camera* camera = nullptr);
};

}  // namespace engine

/*
 * Hands immediate draws to the Renderer's queue and keeps nothing itself. The position and
 * rotation form builds a matrix at unit scale and calls the matrix form, so both reach QueueMesh
 * the same way.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                        const std::shared_ptr<Material>& material, int layer, Camera* camera) {
  Runtime::Get<Renderer>().QueueMesh(mesh, matrix, material, layer, camera);
}

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, Vector3 position, Quaternion rotation,
                        const std::shared_ptr<Material>& material, int layer, Camera* camera) {
  DrawMesh(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()), material, layer, camera);
}

}  // namespace engine

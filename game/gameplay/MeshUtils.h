// MeshUtils: building meshes of flat quads (one quad per cell, sprite sheets). Each quad lies in
// its own x–y plane, turned about z by whole degrees.
#pragma once
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Mesh;
}

class MeshUtils {
 public:
  MeshUtils() = delete;

  // The rotation about z by `rot` degrees, rounded to a whole degree (halfway to even) and brought
  // into 0..359, from a table of 360 rotations built on first use.
  static engine::Quaternion GetQuaternionEuler(float rot);

  static std::shared_ptr<engine::Mesh> CreateEmptyMesh();
  static void CreateEmptyMeshArrays(int quadCount, std::vector<engine::Vector3>& vertices,
                                    std::vector<engine::Vector2>& uvs, std::vector<int>& triangles);
  // Writes quad number `index` (vertices 4·index.., indices 6·index..). The arrays must be large enough.
  static void AddToMeshArrays(std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uvs,
                              std::vector<int>& triangles, int index, engine::Vector3 pos, float rot,
                              engine::Vector3 baseSize, engine::Vector2 uv00, engine::Vector2 uv11);
  // Appends one quad to `mesh` (a new mesh when null) and returns it.
  static std::shared_ptr<engine::Mesh> AddToMesh(std::shared_ptr<engine::Mesh> mesh, engine::Vector3 pos, float rot,
                                                 engine::Vector3 baseSize, engine::Vector2 uv00, engine::Vector2 uv11);
  static std::shared_ptr<engine::Mesh> CreateMesh(engine::Vector3 pos, float rot, engine::Vector3 baseSize,
                                                  engine::Vector2 uv00, engine::Vector2 uv11) {
    return AddToMesh(nullptr, pos, rot, baseSize, uv00, uv11);
  }

 private:
  static const std::vector<engine::Quaternion>& CacheQuaternionEuler();
};

// NavMeshGeometry: the triangle soup a navigation mesh is baked from, in world space.
// Recast takes a triangle as walkable when (v1 - v0) x (v2 - v0) points up; AddBox winds every face
// outwards whatever the transform (rotation, mirroring scale), so box tops are walkable and box
// bottoms never are.
#pragma once
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshGeometry {
 public:
  // Kept as given: the front face is the side (b - a) x (c - a) points to.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  // A box of `size` around `center`, both in the local space `localToWorld` maps to the world.
  void AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size);
  void Clear();

  bool empty() const { return triangles_.empty(); }
  int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices each
  Bounds bounds() const { return bounds_; }

 private:
  int AddVertex(Vector3 v);
  std::vector<float> vertices_;
  std::vector<int> triangles_;
  Bounds bounds_;
};

}  // namespace engine

#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

int NavMeshGeometry::AddVertex(Vector3 v) {
  if (vertices_.empty())
    bounds_ = Bounds(v, Vector3::zero());
  else
    bounds_.Encapsulate(v);
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return vertexCount() - 1;
}

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size) {
  const Vector3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      Vector3 normal;
      normal[axis] = side;
      // For any invertible transform M, M·n and the true world normal M^-T·n make an acute angle
      // (their dot product is |n|²), so M·n is a safe reference for the outward side.
      const Vector3 outward = localToWorld.MultiplyVector(normal);
      Vector3 corners[4];
      const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vector3 local = center;
        local[axis] += side * half[axis];
        local[u] += su[k] * half[u];
        local[w] += sw[k] * half[w];
        corners[k] = localToWorld.MultiplyPoint3x4(local);
      }
      for (int t = 0; t < 2; ++t) {
        Vector3 a = corners[0], b = corners[1 + t], c = corners[2 + t];
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        AddTriangle(a, b, c);
      }
    }
  }
}

void NavMeshGeometry::Clear() {
  vertices_.clear();
  triangles_.clear();
  bounds_ = Bounds();
}

}  // namespace engine

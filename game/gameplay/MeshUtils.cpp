/*
 * Builds meshes out of rotated, textured quads, each with 4 vertices and 6 triangle indices. A
 * caller either sizes plain arrays for a number of quads and fills them by index, or lets
 * AddToMesh append one quad to a mesh. Both ways share the same corner code, which takes its
 * rotations from a table of whole degrees built on first use.
 */
#include "game/gameplay/MeshUtils.h"

#include <cmath>
#include <cstdint>

#include "engine/render/Mesh.h"

const std::vector<engine::Quaternion>& MeshUtils::CacheQuaternionEuler() {
  static const std::vector<engine::Quaternion> table = [] {
    std::vector<engine::Quaternion> t(360);
    for (int i = 0; i < 360; ++i) t[i] = engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(i));
    return t;
  }();
  return table;
}

// Rounds to a whole degree and wraps it into 0..359. The remainder keeps the sign in C++, hence
// the correction: -450 gives -90, then 270. The angle must be finite and fit in an int.
engine::Quaternion MeshUtils::GetQuaternionEuler(float rot) {
  int r = static_cast<int>(std::nearbyint(rot)) % 360;
  if (r < 0) r += 360;
  return CacheQuaternionEuler()[static_cast<size_t>(r)];
}

std::shared_ptr<engine::Mesh> MeshUtils::CreateEmptyMesh() { return std::make_shared<engine::Mesh>(); }

void MeshUtils::CreateEmptyMeshArrays(int quadCount, std::vector<engine::Vector3>& vertices,
                                      std::vector<engine::Vector2>& uvs, std::vector<int>& triangles) {
  const size_t n = quadCount < 0 ? 0 : static_cast<size_t>(quadCount);
  vertices.assign(4 * n, engine::Vector3{});
  uvs.assign(4 * n, engine::Vector2{});
  triangles.assign(6 * n, 0);
}

// Overwrites the slots of quad `index` without checking bounds, so the arrays must already be
// large enough: quad 2 uses vertices 8 to 11 and indices 12 to 17.
void MeshUtils::AddToMeshArrays(std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uvs,
                                std::vector<int>& triangles, int index, engine::Vector3 pos, float rot,
                                engine::Vector3 baseSize, engine::Vector2 uv00, engine::Vector2 uv11) {
  const size_t v0 = static_cast<size_t>(index) * 4;
  const size_t t0 = static_cast<size_t>(index) * 6;
  const engine::Vector3 h = baseSize * 0.5f;
  const engine::Quaternion q = GetQuaternionEuler(rot);
  if (h.x != h.y) {
    vertices[v0 + 0] = pos + q * engine::Vector3{-h.x, h.y, 0.0f};
    vertices[v0 + 1] = pos + q * engine::Vector3{-h.x, -h.y, 0.0f};
    vertices[v0 + 2] = pos + q * engine::Vector3{h.x, -h.y, 0.0f};
    vertices[v0 + 3] = pos + q * h;
  } else {
    // With equal sides one corner turned in quarter steps gives all four. At rot 0, -270 wraps to
    // 90 and takes (h, h) to (-h, h), the same top left corner as in the other branch.
    vertices[v0 + 0] = pos + GetQuaternionEuler(rot - 270.0f) * h;
    vertices[v0 + 1] = pos + GetQuaternionEuler(rot - 180.0f) * h;
    vertices[v0 + 2] = pos + GetQuaternionEuler(rot - 90.0f) * h;
    vertices[v0 + 3] = pos + q * h;
  }
  uvs[v0 + 0] = {uv00.x, uv11.y};
  uvs[v0 + 1] = {uv00.x, uv00.y};
  uvs[v0 + 2] = {uv11.x, uv00.y};
  uvs[v0 + 3] = {uv11.x, uv11.y};
  const int b = static_cast<int>(v0);
  // Both triangles share the diagonal from bottom left to top right and run clockwise with x right
  // and y up; changing the order of one would turn its face round.
  triangles[t0 + 0] = b + 0;
  triangles[t0 + 1] = b + 3;
  triangles[t0 + 2] = b + 1;
  triangles[t0 + 3] = b + 1;
  triangles[t0 + 4] = b + 3;
  triangles[t0 + 5] = b + 2;
}

// Copies the mesh's arrays, grows them by one quad and writes them back, so the cost rises with
// the mesh's size. A null mesh is replaced by a new one, which the caller gets only through the
// return value.
std::shared_ptr<engine::Mesh> MeshUtils::AddToMesh(std::shared_ptr<engine::Mesh> mesh, engine::Vector3 pos, float rot,
                                                   engine::Vector3 baseSize, engine::Vector2 uv00,
                                                   engine::Vector2 uv11) {
  if (!mesh) mesh = CreateEmptyMesh();
  std::vector<engine::Vector3> vertices = mesh->vertices();
  std::vector<engine::Vector2> uvs = mesh->uv();
  if (uvs.size() != vertices.size()) uvs.resize(vertices.size());
  std::vector<int> triangles(mesh->triangles().begin(), mesh->triangles().end());
  // Assumes the mesh holds nothing but quads: 8 vertices make the new one quad 2, whose indices
  // must start at 12.
  const int index = static_cast<int>(vertices.size() / 4);
  vertices.resize(vertices.size() + 4);
  uvs.resize(uvs.size() + 4);
  triangles.resize(triangles.size() + 6);
  AddToMeshArrays(vertices, uvs, triangles, index, pos, rot, baseSize, uv00, uv11);
  // Triangles go last: they are checked against the vertices already set.
  mesh->set_vertices(std::move(vertices));
  mesh->set_uv(std::move(uvs));
  mesh->set_triangles(std::vector<uint32_t>(triangles.begin(), triangles.end()));
  return mesh;
}

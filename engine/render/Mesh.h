// Mesh: triangles with per-vertex positions, normals and texture coordinates, in object space.
// Front faces wind clockwise seen from outside (with our left-handed axes: (v1-v0)x(v2-v0) points
// out of the surface). Built-in primitives have the sizes a game programmer expects: unit cube,
// 1x1 quad in x-y facing -z, 10x10 plane in x-z facing up, sphere of radius 0.5, capsule and
// cylinder of height 2 and radius 0.5.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/GpuResource.h"

namespace engine {

class FieldVisitor;

// Values as game data writes them.
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  // Copies the geometry; the copy gets its own GPU buffers.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Setting vertices recalculates the bounds. Normals and uvs must be empty or match the vertex
  // count; triangles must index existing vertices, three per triangle. A rejected array is logged
  // and leaves the mesh as it was (returns false).
  void set_vertices(std::vector<Vector3> vertices);
  bool set_normals(std::vector<Vector3> normals);
  bool set_uv(std::vector<Vector2> uv);
  bool set_triangles(std::vector<uint32_t> triangles);
  void Clear();

  // Flat per-triangle normals averaged over each vertex (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Normals averaged over every vertex that shares a position: the inverted-hull outline pushes
  // vertices along these so that hard edges (cube corners) stay closed.
  const std::vector<Vector3>& smoothNormals() const;

  // Bumped by every change; GPU copies compare it.
  uint64_t version() const { return version_; }

  // One shared instance per type, made on first use. Do not modify it; copy it instead.
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  // The shared primitive by its scene-file name ("Cube", "Quad", "Plane", "Sphere", "Capsule",
  // "Cylinder", and "SmallSphere": a sphere of a quarter the faces for small parts such as eyes);
  // nullptr for anything else.
  static std::shared_ptr<Mesh> FindBuiltin(std::string_view name);
  static std::span<const char* const> BuiltinNames();
  // What the shadow map draws for `mesh`: a coarser copy of the shared round primitives (sphere,
  // capsule, cylinder), the mesh itself otherwise.
  static const Mesh* ShadowStandIn(const Mesh* mesh);

  // Set by the backend that draws the mesh.
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  void Touch() { ++version_; }
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = 1;
  mutable std::vector<Vector3> smoothNormals_;
  mutable uint64_t smoothVersion_ = 0;
};

// A mesh field in a scene file: a built-in's name ("Cube") or "None". Meshes made in code are not
// written (they read back as the built-in of the same name, or none): make them again in Awake.
void DescribeMesh(FieldVisitor& v, const char* name, std::shared_ptr<Mesh>& mesh);

}  // namespace engine

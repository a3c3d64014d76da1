/*
 * Holds the geometry arrays of a mesh and keeps them consistent with each other. Normals, uvs and
 * triangle indices are checked against the vertex array, so vertices have to be set first.
 * Accepted changes to the arrays bump the version, which is also how the lazily built smooth
 * normals know they are stale. Scene files store only a built-in's name, which is turned back into
 * the shared instance on reading.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

// The GPU buffers, version and smooth-normal cache are left out on purpose: the copy starts with
// no buffers, at version 1, and builds its own cache when asked.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      triangles_(other.triangles_),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  uv_ = other.uv_;
  triangles_ = other.triangles_;
  bounds_ = other.bounds_;
  // The version counts on from this mesh's own value and is not taken from the other, so a GPU
  // copy made before the assignment sees a difference.
  Touch();
  return *this;
}

void Mesh::set_vertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Shrinking the vertex array invalidates whatever no longer matches it.
  if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
  if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
  // One bad index drops the whole list: going from 8 vertices to 4 with an index of 5 present
  // leaves no triangles.
  for (uint32_t i : triangles_)
    if (i >= vertices_.size()) {
      triangles_.clear();
      // The loop must end here, because clearing the vector invalidates the iterators it runs on.
      break;
    }
  RecalculateBounds();
  Touch();
}

bool Mesh::set_normals(std::vector<Vector3> normals) {
  // An empty array is accepted and removes the normals.
  if (!normals.empty() && normals.size() != vertices_.size()) {
    Debug::LogError("Mesh '" + name + "': normals array does not match the vertex count");
    return false;
  }
  normals_ = std::move(normals);
  Touch();
  return true;
}

bool Mesh::set_uv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    Debug::LogError("Mesh '" + name + "': uv array does not match the vertex count");
    return false;
  }
  uv_ = std::move(uv);
  Touch();
  return true;
}

bool Mesh::set_triangles(std::vector<uint32_t> triangles) {
  // Both checks run before anything is stored, so a rejected list leaves the old triangles and
  // version in place.
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Mesh '" + name + "': the triangle index count is not a multiple of 3");
    return false;
  }
  for (uint32_t i : triangles)
    if (i >= vertices_.size()) {
      Debug::LogError("Mesh '" + name + "': a triangle index is out of range");
      return false;
    }
  triangles_ = std::move(triangles);
  Touch();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Not normalised: larger triangles weigh more.
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product's length is twice the triangle's area: legs of 1 and 1 add a vector of
    // length 1, legs of 2 and 2 one of length 4.
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) v = v.normalized();
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box. For x from -1 to
  // 3 the result is centre 1 and size 4.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

const std::vector<Vector3>& Mesh::smoothNormals() const {
  // The cache version starts at 0 and the mesh version at 1, so the first call builds the list.
  // The returned reference is refilled in place after a later change.
  if (smoothVersion_ == version_) return smoothNormals_;
  smoothVersion_ = version_;
  smoothNormals_.assign(vertices_.size(), Vector3::zero());
  // Without one normal per vertex the result is all zeros, still one entry per vertex.
  if (normals_.size() != vertices_.size()) return smoothNormals_;
  // Quantised positions so that seams written with float noise still weld.
  std::map<std::tuple<long, long, long>, Vector3> sum;
  // Positions are rounded to steps of 0.0001: x = 0.5 and x = 0.50001 both give 5000 and share one
  // sum.
  auto key = [](Vector3 p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  for (size_t i = 0; i < vertices_.size(); ++i) sum[key(vertices_[i])] += normals_[i];
  for (size_t i = 0; i < vertices_.size(); ++i) smoothNormals_[i] = sum[key(vertices_[i])].normalized();
  return smoothNormals_;
}

void DescribeMesh(FieldVisitor& v, const char* name, std::shared_ptr<Mesh>& mesh) {
  // Written as an enumeration so that the scene reader refuses an unknown name with its line.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> n{"None"};
    for (const char* b : Mesh::BuiltinNames()) n.push_back(b);
    return n;
  }();
  int index = 0;
  if (mesh)
    for (size_t i = 1; i < names.size(); ++i)
      if (mesh->name == names[i]) index = static_cast<int>(i);
  // Index 0 is "None" and also stands for a mesh whose name is no built-in's. When reading gives
  // the same index, the current pointer is kept.
  const int before = index;
  v.EnumField(name, index, names);
  if (!v.reading() || index == before) return;
  mesh = index > 0 ? Mesh::FindBuiltin(names[static_cast<size_t>(index)]) : nullptr;
}

}  // namespace engine

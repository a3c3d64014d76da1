// The built-in primitive meshes. Faces are generated in any order and then turned so that every
// triangle winds clockwise seen from the side its normals point to.
#include <array>
#include <cmath>
#include <mutex>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The primitives in PrimitiveType's order, then the builtins that have no type of their own.
constexpr size_t kPrimitives = 6;
constexpr std::array<const char*, kPrimitives + 1> kNames = {"Sphere", "Capsule", "Cylinder",   "Cube",
                                                             "Plane",  "Quad",    "SmallSphere"};

struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t Add(Vector3 p, Vector3 normal, Vector2 texcoord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 cross = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (cross.sqrMagnitude() < 1e-14f) return;  // pole rows collapse to a point
    if (Vector3::Dot(cross, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A flat rectangle centred on `c` with normal `normal`, spanning `right` and `up` (half sizes).
  void Face(Vector3 c, Vector3 normal, Vector3 right, Vector3 up) {
    uint32_t a = Add(c - right - up, normal, {0, 0});
    uint32_t b = Add(c - right + up, normal, {0, 1});
    uint32_t d = Add(c + right + up, normal, {1, 1});
    uint32_t e = Add(c + right - up, normal, {1, 0});
    Quad(a, b, d, e);
  }
  // Rings of (polar angle from the bottom, y offset); each ring has `segments` + 1 vertices so that
  // the texture seam gets its own column.
  void Rings(const std::vector<std::pair<float, float>>& rings, int segments, float radius) {
    uint32_t first = static_cast<uint32_t>(v.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      float theta = rings[i].first;
      for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 normal(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
        Add(normal * radius + Vector3(0, rings[i].second, 0), normal,
            {static_cast<float>(j) / static_cast<float>(segments),
             static_cast<float>(i) / static_cast<float>(rings.size() - 1)});
      }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
      for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        uint32_t a = first + i * row + j;
        Quad(a, a + row, a + row + 1, a + 1);
      }
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(t));
    return mesh;
  }
};

constexpr int kSegments = 24;
constexpr int kLatitudes = 16;

std::shared_ptr<Mesh> Cube() {
  Builder b;
  const float h = 0.5f;
  Vector3 x(h, 0, 0), y(0, h, 0), z(0, 0, h);
  b.Face(-z, {0, 0, -1}, x, y);
  b.Face(z, {0, 0, 1}, -x, y);
  b.Face(x, {1, 0, 0}, z, y);
  b.Face(-x, {-1, 0, 0}, -z, y);
  b.Face(y, {0, 1, 0}, x, z);
  b.Face(-y, {0, -1, 0}, x, -z);
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> QuadMesh() {
  Builder b;
  b.Face({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> PlaneMesh() {
  Builder b;
  constexpr int kCells = 10;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i)
      b.Add({-5.0f + static_cast<float>(i), 0, -5.0f + static_cast<float>(j)}, {0, 1, 0},
            {static_cast<float>(i) / kCells, static_cast<float>(j) / kCells});
  for (uint32_t j = 0; j < kCells; ++j)
    for (uint32_t i = 0; i < kCells; ++i) {
      uint32_t a = j * (kCells + 1) + i;
      b.Quad(a, a + kCells + 1, a + kCells + 2, a + 1);
    }
  return b.Finish("Plane");
}

float Latitude(int i, int latitudes) { return Mathf::PI * static_cast<float>(i) / static_cast<float>(latitudes); }

std::shared_ptr<Mesh> Sphere(int segments = kSegments, int latitudes = kLatitudes, const char* name = "Sphere") {
  Builder b;
  std::vector<std::pair<float, float>> rings;
  for (int i = 0; i <= latitudes; ++i) rings.push_back({Latitude(i, latitudes), 0.0f});
  b.Rings(rings, segments, 0.5f);
  return b.Finish(name);
}

// Half the segments and half the rings (a quarter of the faces): for small parts such as eyes,
// and for the round primitives in the shadow map, where the full one's facets never show.
std::shared_ptr<Mesh> SmallSphere() {
  static const std::shared_ptr<Mesh> mesh = Sphere(kSegments / 2, kLatitudes / 2, "SmallSphere");
  return mesh;
}

std::shared_ptr<Mesh> Capsule(int segments = kSegments, int latitudes = kLatitudes) {
  Builder b;
  // Two hemispheres 1 unit apart; the band between the two equator rings is the straight side.
  std::vector<std::pair<float, float>> rings;
  for (int i = 0; i <= latitudes / 2; ++i) rings.push_back({Latitude(i, latitudes), -0.5f});
  for (int i = latitudes / 2; i <= latitudes; ++i) rings.push_back({Latitude(i, latitudes), 0.5f});
  b.Rings(rings, segments, 0.5f);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder(int segments = kSegments) {
  Builder b;
  const float r = 0.5f;
  const auto n = static_cast<uint32_t>(segments);
  b.Rings({{Mathf::PI * 0.5f, -1.0f}, {Mathf::PI * 0.5f, 1.0f}}, segments, r);
  for (float side : {-1.0f, 1.0f}) {
    Vector3 normal(0, side, 0);
    uint32_t centre = b.Add({0, side, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (uint32_t j = 0; j < n; ++j) {
      float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(n);
      float c = std::cos(phi), s = std::sin(phi);
      b.Add({c * r, side, s * r}, normal, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (uint32_t j = 0; j < n; ++j) b.Tri(centre, first + j, first + (j + 1) % n);
  }
  return b.Finish("Cylinder");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Plane:
      return PlaneMesh();
    case PrimitiveType::Quad:
      return QuadMesh();
  }
  return Cube();
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, kPrimitives> shared;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto& slot = shared[static_cast<size_t>(type)];
  if (!slot) slot = CreatePrimitive(type);
  return slot;
}

std::shared_ptr<Mesh> Mesh::FindBuiltin(std::string_view name) {
  for (size_t i = 0; i < kPrimitives; ++i)
    if (name == kNames[i]) return Primitive(static_cast<PrimitiveType>(i));
  if (name == "SmallSphere") return SmallSphere();
  return nullptr;
}

std::span<const char* const> Mesh::BuiltinNames() { return kNames; }

const Mesh* Mesh::ShadowStandIn(const Mesh* mesh) {
  // In a map whose texels are a few centimetres and whose edges are blurred, the facets of a
  // coarser copy never show: half the segments and half the rings.
  static const std::array<std::pair<const Mesh*, std::shared_ptr<Mesh>>, 3> coarse = {{
      {Primitive(PrimitiveType::Sphere).get(), SmallSphere()},
      {Primitive(PrimitiveType::Capsule).get(), Capsule(kSegments / 2, kLatitudes / 2)},
      {Primitive(PrimitiveType::Cylinder).get(), Cylinder(kSegments / 2)},
  }};
  for (const auto& [full, standIn] : coarse)
    if (mesh == full) return standIn.get();
  return mesh;
}

}  // namespace engine

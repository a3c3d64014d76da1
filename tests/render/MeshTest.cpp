#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {

using namespace engine;

TEST(MeshTest, BuiltinsHaveTheExpectedShape) {
  struct Case {
    PrimitiveType type;
    const char* name;
    int vertices, triangles;
    Vector3 size;
  };
  const Case cases[] = {
      {PrimitiveType::Cube, "Cube", 24, 12, {1, 1, 1}},       {PrimitiveType::Quad, "Quad", 4, 2, {1, 1, 0}},
      {PrimitiveType::Plane, "Plane", 121, 200, {10, 0, 10}}, {PrimitiveType::Sphere, "Sphere", -1, -1, {1, 1, 1}},
      {PrimitiveType::Capsule, "Capsule", -1, -1, {1, 2, 1}}, {PrimitiveType::Cylinder, "Cylinder", -1, -1, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = Mesh::Primitive(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, c.name);
    EXPECT_EQ(Mesh::FindBuiltin(c.name), mesh);  // one shared instance
    if (c.vertices >= 0) {
      EXPECT_EQ(mesh->vertexCount(), c.vertices);
    }
    if (c.triangles >= 0) {
      EXPECT_EQ(mesh->triangleCount(), c.triangles);
    }
    EXPECT_GT(mesh->triangleCount(), 0);
    Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
  }
  EXPECT_EQ(Mesh::FindBuiltin("Teapot"), nullptr);
  // The small sphere has no type of its own: the sphere's size with a quarter of its faces.
  auto small = Mesh::FindBuiltin("SmallSphere");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->name, "SmallSphere");
  EXPECT_EQ(Mesh::FindBuiltin("SmallSphere"), small);
  EXPECT_LT(Vector3::Distance(small->bounds().size(), Vector3::one()), 1e-4f);
  EXPECT_LE(small->triangleCount(), Mesh::Primitive(PrimitiveType::Sphere)->triangleCount() / 3);
}

TEST(MeshTest, EveryBuiltinTriangleWindsClockwiseSeenFromOutside) {
  // With left-handed axes, clockwise from the front means (v1-v0)x(v2-v0) points out of the surface,
  // the way the vertex normals point.
  for (auto name : Mesh::BuiltinNames()) {
    SCOPED_TRACE(name);
    auto mesh = Mesh::FindBuiltin(name);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    int wrong = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 cross = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (Vector3::Dot(cross, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const Vector3& normal : n) EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-4f);
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vector3(0, 0, -1));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vector3(0, 1, 0));
}

TEST(MeshTest, ClosedBuiltinsPointTheirNormalsAwayFromTheCentre) {
  for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
    auto mesh = Mesh::Primitive(type);
    for (size_t i = 0; i < mesh->vertices().size(); ++i)
      EXPECT_GT(Vector3::Dot(mesh->vertices()[i], mesh->normals()[i]), 0) << mesh->name << " vertex " << i;
  }
}

TEST(MeshTest, MeshFromArraysRecalculatesNormalsAndBounds) {
  Mesh m("tri");
  // A triangle in the x-z plane, clockwise seen from above.
  m.set_vertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}});
  ASSERT_TRUE(m.set_triangles({0, 1, 2}));
  m.RecalculateNormals();
  for (const auto& n : m.normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
  EXPECT_EQ(m.bounds().center, Vector3(1, 0, 1));
  EXPECT_EQ(m.bounds().size(), Vector3(2, 0, 2));
  uint64_t before = m.version();
  m.set_vertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}});
  EXPECT_GT(m.version(), before);  // the GPU copy is made again
  EXPECT_EQ(m.bounds().size(), Vector3(4, 0, 4));
}

TEST(MeshTest, InconsistentArraysAreRefused) {
  Debug::SetConsoleEcho(false);
  Mesh m("bad");
  m.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(m.set_triangles({0, 1, 2}));
  EXPECT_FALSE(m.set_triangles({0, 1, 3}));  // no vertex 3
  EXPECT_FALSE(m.set_triangles({0, 1}));     // not whole triangles
  EXPECT_FALSE(m.set_normals({{0, 0, 1}}));  // one normal for three vertices
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2}));
  // Fewer vertices drop the triangles that would point past them.
  m.set_vertices({{0, 0, 0}});
  EXPECT_TRUE(m.triangles().empty());
  Debug::SetConsoleEcho(true);
}

TEST(MeshTest, SmoothNormalsCloseTheCubesHardEdges) {
  auto cube = Mesh::Primitive(PrimitiveType::Cube);
  const auto& s = cube->smoothNormals();
  ASSERT_EQ(s.size(), cube->vertices().size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Every cube corner is shared by three faces: the smoothed normal is the corner's diagonal.
    EXPECT_NEAR(s[i].x, cube->vertices()[i].x / std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(s[i].y, cube->vertices()[i].y / std::sqrt(0.75f), 1e-4f);
  }
}

TEST(MeshTest, CopiesAreIndependent) {
  auto copy = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube));
  copy->set_vertices({});
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->vertexCount(), 24);
  EXPECT_EQ(copy->gpu, nullptr);
}

}  // namespace

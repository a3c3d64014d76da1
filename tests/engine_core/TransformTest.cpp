#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPoseFollowsTheParentChain) {
  Runtime rt({});
  GameObject& p = GameObject::Create("P");
  GameObject& c = GameObject::Create("C");
  c.transform().SetParent(&p.transform(), false);
  p.transform().set_position({10, 0, 0});
  p.transform().set_localEulerAngles({0, 90, 0});  // +z turns toward +x
  p.transform().set_localScale({2, 2, 2});
  c.transform().set_localPosition({0, 0, 1});
  ExpectNear(c.transform().position(), {12, 0, 0});
  ExpectNear(c.transform().forward(), {1, 0, 0});
  ExpectNear(c.transform().lossyScale(), {2, 2, 2});
  ExpectNear(p.transform().InverseTransformPoint(c.transform().position()), {0, 0, 1});
}

TEST(Transform, SetParentKeepsWorldPoseWhenAskedAndFindWalksPaths) {
  Runtime rt({});
  GameObject& p = GameObject::Create("Rig");
  p.transform().set_position({5, 1, 0});
  GameObject& c = GameObject::Create("Cam");
  c.transform().set_position({1, 2, 3});
  c.transform().SetParent(&p.transform(), true);
  ExpectNear(c.transform().position(), {1, 2, 3});
  ExpectNear(c.transform().localPosition(), {-4, 1, 3});
  GameObject& g = GameObject::Create("Lens");
  g.transform().SetParent(&c.transform());
  EXPECT_EQ(p.transform().Find("Cam/Lens"), &g.transform());
  EXPECT_EQ(p.transform().Find("Cam/Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("Rig/Cam/Lens"), &g);
  EXPECT_EQ(g.path(), "Rig/Cam/Lens");
  EXPECT_THROW(p.transform().SetParent(&g.transform()), std::logic_error);
}

TEST(Transform, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 0}, {10, 200, 300}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << ToString(e);
  }
}

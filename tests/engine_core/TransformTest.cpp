/*
 * Checks that local values and parent links give the right world position, rotation and scale. The
 * first tests compare poses worked out by hand, within a tolerance. The later ones compare
 * exactly: kept world values against the Fresh functions, which recompute them through the parents
 * at each call, and rotation matrices against quaternions turning vectors. The Fresh functions
 * must therefore do their sums in the same order as Transform, since another order could round
 * differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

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

// The world values walked up the chain from the local ones every time: what a kept value must be.
Matrix4x4 FreshMatrix(const Transform& t) {
  Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // The parent's matrix stands on the left, so a point goes through the local matrix first and
  // then up the chain.
  return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}
// Normalises after each product on the way down, while a root's rotation is returned as it was
// set. Normalising only once at the end could differ in the last bits.
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? (FreshRotation(*t.parent()) * t.localRotation()).normalized() : t.localRotation();
}
// Multiplies the local scales axis by axis and leaves rotation out, so under a turned parent it
// does not describe the full matrix.
Vector3 FreshScale(const Transform& t) {
  return t.parent() ? Vector3::Scale(FreshScale(*t.parent()), t.localScale()) : t.localScale();
}
// Sends the local position through the parent's matrix; the transform's own rotation and scale
// play no part.
Vector3 FreshPosition(const Transform& t) {
  return t.parent() ? FreshMatrix(*t.parent()).MultiplyPoint3x4(t.localPosition()) : t.localPosition();
}
}  // namespace

TEST(Transform, WorldPoseFollowsTheParentChain) {
  Runtime rt({});
  GameObject& p = GameObject::Create("P");
  GameObject& c = GameObject::Create("C");
  // With false the local values stay as they are and the world pose may change.
  c.transform().SetParent(&p.transform(), false);
  p.transform().set_position({10, 0, 0});
  p.transform().set_localEulerAngles({0, 90, 0});  // +z turns toward +x
  p.transform().set_localScale({2, 2, 2});
  c.transform().set_localPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 along x to
  // (12, 0, 0).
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
  // The parent is neither turned nor scaled, so the new local position is a plain difference: (1,
  // 2, 3) - (5, 1, 0) = (-4, 1, 3).
  ExpectNear(c.transform().localPosition(), {-4, 1, 3});
  GameObject& g = GameObject::Create("Lens");
  g.transform().SetParent(&c.transform());
  // A transform's Find starts below itself, so the path leaves out Rig; GameObject::Find and
  // path() begin at the root's name.
  EXPECT_EQ(p.transform().Find("Cam/Lens"), &g.transform());
  EXPECT_EQ(p.transform().Find("Cam/Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("Rig/Cam/Lens"), &g);
  EXPECT_EQ(g.path(), "Rig/Cam/Lens");
  // Lens already hangs below Rig, so taking it as Rig's parent would close a loop.
  EXPECT_THROW(p.transform().SetParent(&g.transform()), std::logic_error);
}

TEST(Transform, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 0}, {10, 200, 300}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // Compares the rotations and not the angles, because different angles can mean the same turn,
    // as 350 and -10 degrees do.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << ToString(e);
  }
}

// World values are kept between reads; a change anywhere up the chain (local values or parent)
// must show at once in every descendant, to the bit.
TEST(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Runtime rt({});
  Transform& root = GameObject::Create("Root").transform();
  Transform& mid = GameObject::Create("Mid").transform();
  Transform& leaf = GameObject::Create("Leaf").transform();
  Transform& other = GameObject::Create("Other").transform();
  mid.SetParent(&root, false);
  leaf.SetParent(&mid, false);
  root.set_localPosition({1, 2, 3});
  root.set_localEulerAngles({10, 20, 30});
  // An uneven scale above a turned leaf shears the leaf's world matrix, so it cannot be put
  // together from world position, rotation and scale alone.
  mid.set_localScale({2, 1, 0.5f});
  mid.set_localPosition({0, 1, 0});
  leaf.set_localPosition({0.5f, 0, 2});
  leaf.set_localEulerAngles({0, 45, 0});
  other.set_localPosition({-3, 0, 1});
  other.set_localEulerAngles({0, -60, 0});

  // The changes run in this order and add up: the old parent's move, for one, tests something only
  // because mid left root in the step before.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"root moves", [&] { root.set_localPosition(Vector3(4, -1, 2)); }},
      {"root turns", [&] { root.set_localRotation(Quaternion::Euler(-30, 75, 5)); }},
      {"root scales", [&] { root.set_localScale(Vector3(1.5f, 3, 1)); }},
      {"mid turns in world space", [&] { mid.Rotate(Vector3(0, 30, 0), true); }},
      {"mid moves in world space", [&] { mid.set_position(Vector3(7, 7, 7)); }},
      {"leaf turns", [&] { leaf.Rotate(Vector3(15, 0, 0)); }},
      {"mid to another parent, world pose kept", [&] { mid.SetParent(&other, true); }},
      {"the old parent moves (no longer above)", [&] { root.set_localPosition(Vector3(-9, 0, 0)); }},
      {"the new parent turns", [&] { other.set_localEulerAngles(Vector3(0, 90, 0)); }},
      {"mid to the root of the scene, local pose kept", [&] { mid.SetParent(nullptr, false); }},
      {"leaf under root, world pose kept", [&] { leaf.SetParent(&root, true); }},
      {"root scales again", [&] { root.set_localScale(Vector3(0.5f, 0.5f, 0.5f)); }},
  };
  for (const auto& [what, change] : changes) {
    // Reading everything first fills the kept values, so a change that fails to mark a descendant
    // as outdated shows up as a stale result below.
    for (const Transform* t : {&root, &mid, &leaf, &other})
      (void)t->localToWorldMatrix(), (void)t->rotation(), (void)t->lossyScale();
    change();
    SCOPED_TRACE(what);
    // The deepest first, so that nothing above has been asked again before it.
    for (const Transform* t : {&leaf, &mid, &root, &other}) {
      EXPECT_EQ(t->localToWorldMatrix(), FreshMatrix(*t)) << t->gameObject().name();
      EXPECT_EQ(t->position(), FreshPosition(*t)) << t->gameObject().name();
      EXPECT_EQ(t->rotation(), FreshRotation(*t)) << t->gameObject().name();
      EXPECT_EQ(t->lossyScale(), FreshScale(*t)) << t->gameObject().name();
    }
  }
}

// A world matrix and a turned vector must agree to the bit (both feed the kept world values and the
// physics), including signed zeros and the values of a quaternion that is not normalised or not
// finite: each column of the rotation matrix is the quaternion turning that axis.
TEST(Transform, RotationMatrixColumnsAreTheQuaternionTurningEachAxisToTheBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Covers the identity with signed zeros and with w at -1, ordinary turns, unnormalised values
  // down to the subnormal -3e-39, an infinity and a NaN.
  const Quaternion cases[] = {
      Quaternion::identity(),        {-0.0f, 0.0f, -0.0f, 1.0f},    {0.0f, -0.0f, 0.0f, -1.0f},
      Quaternion::Euler(10, 20, 30), Quaternion::Euler(-75, 0, 0),  Quaternion::Euler(0, 180, 0),
      {0.5f, -0.5f, 0.5f, -0.5f},    {1e-20f, -3e-39f, 2.5f, 7.0f}, {inf, 0.0f, -0.0f, 1.0f},
      {0.0f, nan, 0.0f, 1.0f},
  };
  const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (const Quaternion& q : cases) {
    SCOPED_TRACE(::testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
    const Matrix4x4 m = Matrix4x4::Rotate(q);
    for (int c = 0; c < 3; ++c) {
      const Vector3 turned = q * axes[c];
      const float expected[3] = {turned.x, turned.y, turned.z};
      // Compares bytes because == takes 0 and -0 as equal and a NaN as different from itself.
      EXPECT_EQ(std::memcmp(m.m[c], expected, sizeof expected), 0) << "column " << c;
    }
  }
}

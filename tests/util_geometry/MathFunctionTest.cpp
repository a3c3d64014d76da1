// The geometry toolbox: each function against cases worked out by hand, with the degenerate
// inputs (parallel lines and planes, degenerate triangles, points on segment ends) the callers
// rely on getting false or zero for.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/util/MathFunction.h"
#include "tests/support/engine/World.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << engine::ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << engine::ToString(actual);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << engine::ToString(actual);
}

TEST(MathFunctionTest, GetVectorTFStillPlacesClockwiseFromPlusZ) {
  ExpectNear(MathFunction::GetVectorTF({1, 2, 3}, 5, 90), {6, 2, 3});
  EXPECT_EQ(MathFunction::GetVectorTF({1, 2, 3}, 5, 0), (Vector3{1, 2, 8}));
}

TEST(MathFunctionTest, ScalarAnd2DFunctions) {
  const Vector2 r = MathFunction::Rotate({0, 1}, kPi / 2);  // clockwise: up turns to the right
  EXPECT_NEAR(r.x, 1, 1e-6f);
  EXPECT_NEAR(r.y, 0, 1e-6f);
  EXPECT_FLOAT_EQ(MathFunction::Remap(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(MathFunction::Remap(20, 0, 10, 100, 200), 300);  // not clamped
  EXPECT_FLOAT_EQ(MathFunction::Remap(2, 0, 10, 1, -1), 0.6f);
  EXPECT_FLOAT_EQ(MathFunction::LinearFunction2DBasic(3, 2, 4), 6);
  EXPECT_FLOAT_EQ(MathFunction::LinearFunction2DFull(3, 1, 1, 2, 3), 5);
}

TEST(MathFunctionTest, PolygonTestsAgreeOnConcaveShapesAndEdges) {
  // An L: the square 0..2 x 0..2 without its top-right quarter.
  const std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {
      {{0.5f, 0.5f}, true}, {{1.5f, 0.5f}, true}, {{0.5f, 1.5f}, true}, {{1.5f, 1.5f}, false},  // the notch
      {{3, 0.5f}, false},   {{-1, 0.5f}, false},  {{0.5f, 3}, false},   {{0, 0.5f}, true},      // left edge in
      {{2, 0.5f}, false},   {{0.5f, 0}, true},    {{0.5f, 2}, false},                           // right/top out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathFunction::ContainsPoint(l, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(MathFunction::IsPointInPolygon(l, c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(MathFunction::ContainsPoint({}, {0, 0}));
  EXPECT_FALSE(MathFunction::IsPointInPolygon({}, {0, 0}));
}

TEST(MathFunctionTest, VectorLengths) {
  ExpectNear(MathFunction::AddVectorLength({3, 0, 4}, 5), {6, 0, 8});
  ExpectNear(MathFunction::AddVectorLength({3, 0, 4}, -5), {0, 0, 0});
  ExpectNear(MathFunction::SetVectorLength({0, 0, 10}, 2), {0, 0, 2});
  EXPECT_EQ(MathFunction::SetVectorLength({0, 0, 0}, 2), Vector3::zero());
  EXPECT_EQ(MathFunction::AddVectorLength({0, 0, 0}, 2), Vector3::zero());
}

TEST(MathFunctionTest, RotationsComposeAndUndo) {
  const Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(30, 45, 10);
  const Vector3 v{1, 2, 3};
  // SubtractRotation undoes AddRotation.
  const Quaternion back = MathFunction::AddRotation(a, MathFunction::SubtractRotation(b, a));
  ExpectNear(back * v, b * v);
  ExpectNear(MathFunction::TransformDirectionMath(a, {0, 0, 1}), {1, 0, 0});
  ExpectNear(MathFunction::InverseTransformDirectionMath(a, {1, 0, 0}), {0, 0, 1});
  ExpectNear(MathFunction::InverseTransformDirectionMath(b, MathFunction::TransformDirectionMath(b, v)), v);
  // From the identity the turn is `to` itself; from a turned frame it is measured in that frame.
  ExpectNear(MathFunction::RotateVectorFromTo(Quaternion::identity(), a, {0, 0, 1}), {1, 0, 0});
  ExpectNear(MathFunction::RotateVectorFromTo(a, Quaternion::Euler(0, 180, 0), {1, 0, 0}), {0, 0, -1});
  ExpectNear(MathFunction::GetForwardVector(a), {1, 0, 0});
  ExpectNear(MathFunction::GetUpVector(Quaternion::Euler(0, 0, 90)), {-1, 0, 0});
  ExpectNear(MathFunction::GetRightVector(a), {0, 0, -1});
}

TEST(MathFunctionTest, MatrixPoseRoundTrips) {
  const Quaternion q = Quaternion::Euler(20, 70, -35);
  const engine::Matrix4x4 m = engine::Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
  EXPECT_EQ(MathFunction::PositionFromMatrix(m), (Vector3{1, 2, 3}));
  const Quaternion back = MathFunction::QuaternionFromMatrix(m);
  ExpectNear(back * Vector3{0.3f, -1, 2}, q * Vector3{0.3f, -1, 2});
}

TEST(MathFunctionTest, AnglesAndSignedMeasures) {
  const Vector3 up = Vector3::up();
  EXPECT_FLOAT_EQ(MathFunction::SignedVectorAngle({0, 0, 1}, {1, 0, 0}, up), 90);  // clockwise from above
  EXPECT_FLOAT_EQ(MathFunction::SignedVectorAngle({0, 0, 1}, {-1, 0, 0}, up), -90);
  EXPECT_FLOAT_EQ(MathFunction::SignedVectorAngle({0, 0, 1}, {0, 0, -1}, up), 180);  // a zero side counts as positive
  EXPECT_FLOAT_EQ(MathFunction::SignedDotProduct({0, 0, 1}, {1, 0, 0}, up), 1);
  EXPECT_FLOAT_EQ(MathFunction::SignedDotProduct({0, 0, 1}, {-2, 0, 0}, up), -2);
  EXPECT_NEAR(MathFunction::AngleVectorPlane({0, 1, 0}, up), kPi / 2, 1e-6f);
  EXPECT_NEAR(MathFunction::AngleVectorPlane({1, 0, 0}, up), 0, 1e-6f);
  EXPECT_NEAR(MathFunction::DotProductAngle({1, 0, 0}, {0, 0, 1}), kPi / 2, 1e-6f);
  // Unit vectors whose float dot product rounds past 1 still give an angle, not NaN.
  const Vector3 n = Vector3{1, 7, 3}.normalized();
  ASSERT_GT(Vector3::Dot(n, n), 1.0f);
  EXPECT_NEAR(MathFunction::AngleVectorPlane(n, n), kPi / 2, 1e-6f);
  EXPECT_FLOAT_EQ(MathFunction::DotProductAngle(n, n), 0);
}

TEST(MathFunctionTest, PlanePlaneIntersection) {
  Vector3 point, dir;
  // The floor y = 0 and the wall x = 2 meet along the z axis shifted to x = 2.
  ASSERT_TRUE(MathFunction::PlanePlaneIntersection(point, dir, {0, 1, 0}, {5, 0, 5}, {1, 0, 0}, {2, 7, 1}));
  EXPECT_NEAR(point.x, 2, 1e-5f);
  EXPECT_NEAR(point.y, 0, 1e-5f);
  ExpectNear(dir.normalized(), {0, 0, -1});
  // Parallel and nearly parallel planes: no line; the direction stays the (small) cross product.
  EXPECT_FALSE(MathFunction::PlanePlaneIntersection(point, dir, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 3, 0}));
  EXPECT_EQ(point, Vector3::zero());
  const Vector3 tilted = Vector3{0.05f, 1, 0}.normalized();
  EXPECT_FALSE(MathFunction::PlanePlaneIntersection(point, dir, {0, 1, 0}, {0, 0, 0}, tilted, {0, 3, 0}));
  EXPECT_EQ(point, Vector3::zero());
  ExpectNear(dir, Vector3::Cross({0, 1, 0}, tilted));
  EXPECT_TRUE(MathFunction::PlanePlaneIntersection(point, dir, {0, 1, 0}, {0, 0, 0}, Vector3{0.2f, 1, 0}.normalized(),
                                                   {0, 3, 0}));
}

TEST(MathFunctionTest, LinePlaneIntersection) {
  struct Case {
    Vector3 linePoint, lineVec;
    bool hits;
    Vector3 at;
  } cases[] = {
      {{1, 5, 2}, {0, -1, 0}, true, {1, 0, 2}}, {{1, 5, 2}, {0, 1, 0}, true, {1, 0, 2}},   // the line, not a ray
      {{0, 5, 0}, {0, -2, 0}, true, {0, 0, 0}},                                            // any direction length
      {{0, 4, 0}, {3, -4, 0}, true, {3, 0, 0}}, {{1, 5, 2}, {1, 0, 1}, false, {0, 0, 0}},  // parallel to the plane
      {{1, 0, 2}, {1, 0, 0}, false, {0, 0, 0}},                                            // lying in it
  };
  for (const Case& c : cases) {
    Vector3 hit{9, 9, 9};
    EXPECT_EQ(MathFunction::LinePlaneIntersection(hit, c.linePoint, c.lineVec, {0, 1, 0}, {7, 0, -3}), c.hits);
    ExpectNear(hit, c.at);
  }
}

TEST(MathFunctionTest, LineLineIntersectionAndClosestPoints) {
  Vector3 hit{9, 9, 9};
  ASSERT_TRUE(MathFunction::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {3, 0, -2}, {0, 0, 5}));
  ExpectNear(hit, {3, 0, 0});
  // Skew (one unit apart in y) and parallel lines do not meet.
  EXPECT_FALSE(MathFunction::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {3, 1, -2}, {0, 0, 1}));
  EXPECT_EQ(hit, Vector3::zero());
  EXPECT_FALSE(MathFunction::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}));

  Vector3 a, b;
  ASSERT_TRUE(MathFunction::ClosestPointsOnTwoLines(a, b, {0, 0, 0}, {1, 0, 0}, {3, 1, -2}, {0, 0, 1}));
  ExpectNear(a, {3, 0, 0});
  ExpectNear(b, {3, 1, 0});
  EXPECT_FALSE(MathFunction::ClosestPointsOnTwoLines(a, b, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-3, 0, 0}));
  EXPECT_EQ(a, Vector3::zero());
  EXPECT_EQ(b, Vector3::zero());
}

TEST(MathFunctionTest, ProjectionsOnLinesSegmentsAndPlanes) {
  ExpectNear(MathFunction::ProjectPointOnLine({1, 1, 0}, {1, 0, 0}, {5, 3, 2}), {5, 1, 0});
  struct SegmentCase {
    Vector3 point, projected;
    int side;  // of the projected point
  } cases[] = {
      {{2, 4, 0}, {2, 0, 0}, 0},  {{-3, 1, 0}, {0, 0, 0}, 1},
      {{9, -1, 0}, {4, 0, 0}, 2}, {{0, 5, 0}, {0, 0, 0}, 1},  // the first end itself is "before"
      {{4, 5, 0}, {4, 0, 0}, 0},                              // the second end is on the segment
  };
  for (const SegmentCase& c : cases) {
    ExpectNear(MathFunction::ProjectPointOnLineSegment({0, 0, 0}, {4, 0, 0}, c.point),
               c.side == 2 ? Vector3{4, 0, 0} : c.projected);
    const Vector3 onLine{c.side == 2 ? 9.0f : c.projected.x, 0, 0};
    EXPECT_EQ(MathFunction::PointOnWhichSideOfLineSegment({0, 0, 0}, {4, 0, 0}, onLine), c.side) << c.point.x;
  }
  EXPECT_EQ(MathFunction::PointOnWhichSideOfLineSegment({0, 0, 0}, {4, 0, 0}, {-1, 0, 0}), 1);

  EXPECT_FLOAT_EQ(MathFunction::SignedDistancePlanePoint({0, 1, 0}, {0, 2, 0}, {5, -1, 3}), -3);
  ExpectNear(MathFunction::ProjectPointOnPlane({0, 1, 0}, {0, 2, 0}, {5, -1, 3}), {5, 2, 3});
  ExpectNear(MathFunction::ProjectPointOnPlane({0, 3, 0}, {0, 2, 0}, {5, -1, 3}),
             {5, 8, 3});  // the normal's length scales the distance
  ExpectNear(MathFunction::ProjectVectorOnPlane({0, 1, 0}, {1, 2, 3}), {1, 0, 3});
}

TEST(MathFunctionTest, PlaneFrom3PointsGivesUnitNormalAndCentroid) {
  Vector3 normal, point;
  MathFunction::PlaneFrom3Points(normal, point, {0, 1, 0}, {0, 1, 3}, {3, 1, 0});
  ExpectNear(normal, {0, 1, 0});  // (B - A) x (C - A), left-handed cross of z then x
  ExpectNear(point, {1, 1, 1});
  MathFunction::PlaneFrom3Points(normal, point, {0, 0, 0}, {3, 1, 0}, {0, 4, 0});
  EXPECT_NEAR(normal.magnitude(), 1, 1e-5f);
  ExpectNear(point, {1, 5.0f / 3, 0});
  // A degenerate triangle (all three on one line) has no normal and no centroid.
  MathFunction::PlaneFrom3Points(normal, point, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  EXPECT_EQ(normal, Vector3::zero());
  EXPECT_EQ(point, Vector3::zero());
  MathFunction::PlaneFrom3Points(normal, point, {1, 1, 1}, {1, 1, 1}, {1, 1, 1});
  EXPECT_EQ(normal, Vector3::zero());
}

TEST(MathFunctionTest, RectanglesAndCrossingSegments) {
  // A 4 x 2 rectangle on the ground: A (0,0) B (4,0) C (4,2) D (0,2) in x-z.
  const Vector3 A{0, 0, 0}, B{4, 0, 0}, C{4, 0, 2}, D{0, 0, 2};
  struct PointCase {
    Vector3 p;
    bool inside;
  } points[] = {{{2, 0, 1}, true},     {{0, 0, 0}, true},      {{4, 0, 2}, true},  {{3.9f, 0, 0.1f}, true},
                {{4.1f, 0, 1}, false}, {{2, 0, -0.1f}, false}, {{-1, 0, 3}, false}};
  for (const PointCase& c : points)
    EXPECT_EQ(MathFunction::IsPointInRectangle(c.p, A, C, B, D), c.inside) << engine::ToString(c.p);

  struct SegmentCase {
    Vector3 a1, a2, b1, b2;
    bool crossing;
  } segments[] = {
      {{0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, true},
      {{0, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 2}, {2, 0, 0}, false},  // the lines meet beyond the first segment
      {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, false},        // parallel
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},        // overlapping on one line
      {{1, 0, -1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, true},        // touching the second end
      {{1, 0, -1}, {1, 0, 1}, {1, 0, 0}, {2, 0, 0}, false},       // touching the first end
  };
  for (const SegmentCase& c : segments)
    EXPECT_EQ(MathFunction::AreLineSegmentsCrossing(c.a1, c.a2, c.b1, c.b2), c.crossing)
        << engine::ToString(c.a1) << engine::ToString(c.a2) << engine::ToString(c.b1) << engine::ToString(c.b2);

  EXPECT_TRUE(MathFunction::IsLineInRectangle({1, 0, 1}, {9, 0, 9}, A, B, C, D));    // one end inside
  EXPECT_TRUE(MathFunction::IsLineInRectangle({-1, 0, 1}, {5, 0, 1}, A, B, C, D));   // straight through
  EXPECT_FALSE(MathFunction::IsLineInRectangle({-1, 0, 3}, {5, 0, 3}, A, B, C, D));  // passes above
  EXPECT_FALSE(MathFunction::IsLineInRectangle({5, 0, 0}, {5, 0, 2}, A, B, C, D));   // beside it
}

class MathFunctionSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { MathFunction::ResetRegisters(); }
  void TearDown() override { MathFunction::ResetRegisters(); }
  test_support::World world;
  engine::Runtime& rt = world.runtime;
};

TEST_F(MathFunctionSceneTest, HelperNodesAreMadeOnceAndCarryAChildWithItsParent) {
  MathFunction::Init();
  ASSERT_TRUE(MathFunction::tempChild.alive());
  ASSERT_TRUE(MathFunction::tempParent.alive());
  EXPECT_EQ(MathFunction::tempChild->gameObject().name(), "Math3d_TempChild");
  EXPECT_EQ(MathFunction::tempParent->gameObject().name(), "Math3d_TempParent");
  EXPECT_EQ(MathFunction::tempChild->parent(), MathFunction::tempParent.get());
  engine::Transform* first = MathFunction::tempParent.get();
  MathFunction::Init();
  EXPECT_EQ(MathFunction::tempParent.get(), first);

  Quaternion rotation;
  Vector3 position;
  // Parent at the origin, child one unit ahead; the parent turns right by 90 and moves to (5,0,0).
  MathFunction::TransformWithParent(rotation, position, Quaternion::Euler(0, 90, 0), {5, 0, 0}, Quaternion::identity(),
                                    {0, 0, 0}, Quaternion::Euler(10, 0, 0), {0, 0, 1});
  ExpectNear(position, {6, 0, 0});
  ExpectNear(rotation * Vector3::forward(),
             Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(10, 0, 0) * Vector3::forward()));
}

TEST_F(MathFunctionSceneTest, TransformWithParentMakesTheNodesWhenInitDidNotRun) {
  Quaternion rotation;
  Vector3 position;
  MathFunction::TransformWithParent(rotation, position, Quaternion::identity(), {0, 3, 0}, Quaternion::identity(),
                                    {0, 0, 0}, Quaternion::identity(), {1, 0, 0});
  ExpectNear(position, {1, 3, 0});
  EXPECT_TRUE(MathFunction::tempParent.alive());
}

TEST_F(MathFunctionSceneTest, AlignmentSetsPoses) {
  engine::GameObject& go = engine::GameObject::Create("Aligned");
  MathFunction::VectorsToTransform(go, {1, 2, 3}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(go.transform().position(), (Vector3{1, 2, 3}));
  ExpectNear(go.transform().forward(), {1, 0, 0});

  // The object's own "up" (its forward here) is made to point along the world's -x.
  MathFunction::LookRotationExtended(go, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0});
  ExpectNear(go.transform().forward(), {-1, 0, 0});
  MathFunction::LookRotationExtended(go, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1});
  ExpectNear(go.transform().up(), {0, 0, 1});

  // A triangle whose local corner (1, 0, 0) must land on (10, 0, 10), facing +z.
  MathFunction::PreciseAlign(go, {0, 0, 1}, {0, 1, 0}, {10, 0, 10}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  ExpectNear(go.transform().TransformPoint({1, 0, 0}), {10, 0, 10});
  ExpectNear(go.transform().forward(), {0, 0, 1});
}

TEST_F(MathFunctionSceneTest, MouseDistancesNeedAMainCamera) {
  EXPECT_EQ(MathFunction::MouseDistanceToLine({0, 0, 0}, {1, 0, 0}), engine::Mathf::Infinity);
  EXPECT_EQ(MathFunction::MouseDistanceToCircle({0, 0, 0}, 1), engine::Mathf::Infinity);
}

// Samples x(t) = 0.5 a t^2 (+ v0 t) one per frame.
TEST_F(MathFunctionSceneTest, LinearAccelerationOfAConstantlyAcceleratingPoint) {
  const Vector3 a{0, -9.81f, 2};
  const Vector3 v0{1, 4, 0};
  Vector3 out;
  int frames = 0;
  bool ready = false;
  for (; frames < 6; ++frames) {
    const float t = engine::Time::time();
    ready = MathFunction::LinearAcceleration(out, v0 * t + a * (0.5f * t * t), 4);
    if (frames < 3) {
      EXPECT_FALSE(ready) << frames;
      EXPECT_EQ(out, Vector3::zero());
    }
    rt.Frame();
  }
  ASSERT_TRUE(ready);
  ExpectNear(out, a, 0.05f);
  EXPECT_EQ(MathFunction::positionSamplesTaken, 6);
  EXPECT_EQ(MathFunction::positionRegister.size(), 4u);
}

TEST_F(MathFunctionSceneTest, AccelerationRegistersRefuseSamplesOfOneInstant) {
  Vector3 out;
  // Three calls in the same frame: full register, but no time between the samples.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(MathFunction::LinearAcceleration(out, {float(i), 0, 0}, 1));
  EXPECT_EQ(MathFunction::positionRegister.size(), 3u);  // at least three samples
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(MathFunction::AngularAcceleration(out, Quaternion::identity(), 3));
}

TEST_F(MathFunctionSceneTest, AngularAccelerationOfASpinUp) {
  // Yaw(t) = 0.5 * 120 t^2 degrees: 120 degrees per second squared about y.
  Vector3 out;
  bool ready = false;
  for (int i = 0; i < 5; ++i) {
    const float t = engine::Time::time();
    ready = MathFunction::AngularAcceleration(out, Quaternion::Euler(0, 60.0f * t * t, 0), 3);
    rt.Frame();
  }
  ASSERT_TRUE(ready);
  ExpectNear(out, {0, 120, 0}, 1.0f);
}

}  // namespace

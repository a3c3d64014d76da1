/*
 * Checks how rigid bodies move over fixed steps of 0.02 s: falling, resting, constraints,
 * kinematic motion, drag and compound bodies. Each test builds a small scene, advances it with
 * Steps, and compares positions and velocities with values worked out by hand. Resting heights are
 * the top of the floor plus half the body's height, with some slack for the contact. Game code
 * moves a transform, the body takes that over at the next sync, and a step writes the simulated
 * pose back to the transform; several tests depend on which of these has already happened.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsFixture;
using RC = RigidbodyConstraints;

TEST_F(RigidbodyTest, FallsUnderGravityThenRestsOnAStaticBox) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});  // top at y 0.5
  GameObject& cube = Box("Cube", {0, 5, 0});
  Rigidbody& rb = Body(cube);

  Steps(1);
  // Semi-implicit Euler: the velocity changes first, then the position by the new velocity.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-5f);
  // Using the old velocity, which was zero, would leave the cube at 5.0; the new one gives 5 -
  // 0.003924.
  EXPECT_NEAR(cube.transform().position().y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-5f);

  // Five seconds in all, while the fall of 4 units takes about 0.9, so the cube has long settled
  // at 0.5 + 0.5 = 1.0.
  Steps(250);
  EXPECT_NEAR(cube.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(cube.transform().position().x, 0.0f, 1e-3f);
  EXPECT_EQ(cube.transform().position(), rb.position());
  Steps(200);
  EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(RigidbodyTest, FreezingYKeepsTheBodyInItsPlaneExactly) {
  Box("Floor", {0, 0, 0}, {40, 1, 40});
  // The wall's near face is at x 2.5, so a block with half width 0.5 stops at x 2.0.
  Box("Wall", {3, 1.5f, 0}, {1, 2, 10});  // a collision must not lift or turn the body either
  GameObject& block = Box("Block", {0, 1.5f, 0.2f});
  Rigidbody& rb = Body(block);
  rb.set_constraints(RC::FreezePositionY | RC::FreezeRotation);  // 116, as a held block
  Quaternion start = block.transform().rotation();
  for (int i = 0; i < 100; ++i) {
    // Set again before every step because the wall takes the x speed away, and the block has to
    // keep pressing against it.
    rb.set_velocity({5, -2, 1});  // the vertical part is ignored
    Steps(1);
    // Compared exactly: a frozen axis must not be written at all, not merely corrected back after
    // each step.
    ASSERT_EQ(block.transform().position().y, 1.5f) << "step " << i;
    ASSERT_EQ(rb.velocity().y, 0.0f);
  }
  EXPECT_EQ(block.transform().rotation(), start);
  EXPECT_NEAR(block.transform().position().x, 2.0f, 0.05f);  // stopped by the wall
}

TEST_F(RigidbodyTest, ConstraintsChangedMidFlightTakeEffectAtOnce) {
  GameObject& ball = Sphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody& rb = Body(ball);
  rb.set_velocity({2, 0, 0});
  Steps(10);
  float y = ball.transform().position().y;
  ASSERT_LT(rb.velocity().y, -1.0f);

  rb.set_constraints(RC::FreezePositionY);
  // No step has run since the constraint was set, so the setter itself must clear the velocity on
  // the frozen axis.
  EXPECT_EQ(rb.velocity().y, 0.0f);
  float x = ball.transform().position().x;
  Steps(10);
  EXPECT_EQ(ball.transform().position().y, y);
  // The free axis keeps its speed: 2 units/s over 10 steps of 0.02 s is 0.4.
  EXPECT_NEAR(ball.transform().position().x, x + 2.0f * 0.2f, 1e-4f);

  rb.set_constraints(RC::FreezeAll);  // 126, as a landed block
  rb.set_velocity({3, 3, 3});
  Vector3 frozen = ball.transform().position();
  Steps(10);
  EXPECT_EQ(ball.transform().position(), frozen);

  rb.set_constraints(RC::None);
  Steps(10);
  // From rest, 10 steps fall about 0.22. Had the upward 3 set under FreezeAll been kept, the ball
  // would have risen by about 0.38 instead.
  EXPECT_LT(ball.transform().position().y, y - 0.1f);  // falls again
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  GameObject& pusher = Box("Pusher", {-2, 0, 0});
  Rigidbody& kin = Body(pusher, /*kinematic=*/true);
  GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& rb = Body(ball, false, /*gravity=*/false);

  Steps(20);
  EXPECT_EQ(pusher.transform().position(), Vector3(-2, 0, 0));  // no gravity on kinematic bodies
  // The box's face starts at x -1.5 and the ball's surface at -0.5. 30 moves of 0.05 bring the
  // face to 0, so the ball's centre must end near 0.5 or beyond. One move per step amounts to 2.5
  // units/s, which the ball partly takes over.
  for (int i = 0; i < 30; ++i) {
    pusher.transform().set_position(pusher.transform().position() + Vector3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(kin.position().x, -0.5f, 1e-5f);
  EXPECT_GT(ball.transform().position().x, 0.45f);  // pushed ahead of the box
  EXPECT_GT(rb.velocity().x, 0.5f);

  float x = pusher.transform().position().x;
  // Stores a target and leaves the transform alone until the step carries it out.
  kin.MovePosition({-5, 0, 0});
  EXPECT_EQ(pusher.transform().position().x, x);  // only during the next step
  Steps(1);
  EXPECT_EQ(pusher.transform().position(), Vector3(-5, 0, 0));

  kin.set_isKinematic(false);  // now gravity has it
  Steps(10);
  EXPECT_LT(pusher.transform().position().y, -0.1f);
  kin.set_isKinematic(true);
  float y = pusher.transform().position().y;
  Steps(10);
  EXPECT_EQ(pusher.transform().position().y, y);
}

TEST_F(RigidbodyTest, TransformMovesTeleportBodiesAndBodiesMoveTheirChildren) {
  GameObject& ball = Sphere("Ball", {0, 10, 0}, 0.5f);
  Rigidbody& rb = Body(ball);
  GameObject& child = GameObject::Create("Marker");
  child.transform().SetParent(&ball.transform(), false);
  child.transform().set_localPosition({1, 0, 0});
  Steps(10);
  // Read before the teleport, as the expected height below is computed from this velocity.
  Vector3 v = rb.velocity();
  Vector3 before = rb.position();

  ball.transform().set_position({20, 30, 40});  // game code moves the object
  EXPECT_EQ(rb.position(), before);             // the body follows at the next sync
  // Hands the new pose to the body without advancing time, so position can be compared exactly.
  Physics::SyncTransforms();
  EXPECT_EQ(rb.position(), Vector3(20, 30, 40));
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 30.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);  // keeps its velocity
  EXPECT_NEAR(child.transform().position().x, 21.0f, 1e-4f);
  EXPECT_NEAR(child.transform().position().y, ball.transform().position().y, 1e-4f);
}

TEST_F(RigidbodyTest, MovingAStaticColliderMovesItsVolumeAndWakesWhatRestsOnIt) {
  GameObject& floor = Box("Floor", {0, 0, 0}, {4, 1, 4});
  GameObject& cube = Box("Cube", {0, 1.2f, 0});
  Rigidbody& rb = Body(cube);
  Steps(200);
  ASSERT_TRUE(rb.IsSleeping());

  floor.transform().set_position({0, -3, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, -10, 0}, Vector3::up()), 100, Physics::AllLayers, hit));
  // The ray comes from below and meets the underside, at -3 - 0.5 = -3.5, although no step has run
  // since the floor moved.
  EXPECT_NEAR(hit.point.y, -3.5f, 1e-3f);
  Steps(50);
  // The floor's top is now at -2.5, so the cube rests at -2.0; had it gone on sleeping it would
  // still hang at 1.0.
  EXPECT_NEAR(cube.transform().position().y, -2.0f, 0.05f);  // fell onto the floor where it is now
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithTheirRigidbody) {
  Box("Floor", {0, 0, 0}, {20, 1, 20});
  GameObject& root = GameObject::Create("Root");
  root.transform().set_position({0, 5, 0});
  Rigidbody& rb = Body(root);
  // Keeps the pair level, so that root and children can be compared at the same height.
  rb.set_constraints(RC::FreezeRotation);
  GameObject& left = Box("Left", {-2, 5, 0});
  GameObject& right = Box("Right", {2, 5, 0});
  left.transform().SetParent(&root.transform());
  right.transform().SetParent(&root.transform());

  Steps(200);
  EXPECT_NEAR(root.transform().position().y, 1.0f, 0.02f);  // both children rest on the floor
  EXPECT_NEAR(left.transform().position().y, 1.0f, 0.02f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({2, 10, 0}, Vector3::down()), 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, right.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, &rb);
  // For a collider that belongs to a body, the hit names the body's transform, while hit.collider
  // still tells which part was struck.
  EXPECT_EQ(hit.transform, &root.transform());
  EXPECT_EQ(right.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);

  // Without its Rigidbody a child is a static collider of its own.
  Object::DestroyImmediate(&rb);
  // The reference rb is dead from here on, so the remaining checks compare with null and with the
  // child's own transform.
  EXPECT_EQ(right.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast(Ray({2, 10, 0}, Vector3::down()), 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &right.transform());
}

TEST_F(RigidbodyTest, DragSlowsAsPerSecondDrag) {
  GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& rb = Body(ball, false, false);
  rb.set_drag(1.0f);
  rb.set_velocity({10, 0, 0});
  Steps(50);
  // Each step divides the speed by 1 + 1.0 * 0.02, which leaves about 3.72 after 50 steps.
  // Multiplying by 0.98 instead would give about 3.64, outside the tolerance.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(RigidbodyTest, SettingsMadeBeforeTheBodyIsActiveApplyWhenItIs) {
  GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  ball.SetActive(false);
  Rigidbody& rb = Body(ball, false, false);
  // The object is inactive here, so velocity and constraints have to be remembered until it is
  // switched on; 4 units/s over 10 steps then gives 0.8.
  rb.set_velocity({0, 0, 4});
  rb.set_constraints(RC::FreezePositionX);
  ball.SetActive(true);
  Steps(10);
  EXPECT_NEAR(ball.transform().position().z, 0.8f, 1e-4f);

  ball.SetActive(false);
  ball.SetActive(true);
  EXPECT_NEAR(rb.velocity().z, 4.0f, 1e-4f);  // a body enabled again goes on as it was going
}

}  // namespace
}  // namespace physics_test

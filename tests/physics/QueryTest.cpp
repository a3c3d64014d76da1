/*
 * Checks what rays and overlap spheres report about a scene of boxes, spheres and capsules. The
 * tests place shapes at positions where the hit can be worked out by hand, run a query, and
 * compare the collider, distance or point; Names turns a result list into object names so that
 * content and order are checked together. The first tests cover order, layers and triggers. The
 * later ones change, move or rescale colliders and query again, some with no simulation step in
 * between, so a query has to work from the current state of the scene.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsFixture;

// Starting at the origin and running along +z makes a hit's distance equal to its z coordinate, so
// the expected numbers can be read straight off the positions given to Box.
const Ray kAlongZ({0, 0, 0}, Vector3::forward());

// Keeps the order and any duplicates of the query result. The names are read through the collider
// pointers, so the objects must still exist when this is called.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.collider->gameObject().name());
  return out;
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (auto* c : colliders) out.push_back(c->gameObject().name());
  return out;
}

TEST_F(QueryTest, RaycastGivesTheNearestHitAndRaycastAllEveryHitNearestFirst) {
  // The far box is made first on purpose: a result in creation order would then differ from one in
  // distance order.
  Box("Far", {0, 0, 10});
  GameObject& near = Box("Near", {0, 0, 5});  // made in this frame: queries see it at once

  RaycastHit hit;
  // ASSERT rather than EXPECT, since the lines below read hit, which holds this ray's result only
  // if the call returned true.
  ASSERT_TRUE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, near.GetComponent<BoxCollider>());
  // With no Rigidbody above the collider, the hit names the collider's own transform and a null
  // rigidbody.
  EXPECT_EQ(hit.transform, &near.transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // A unit box centred at z 5 begins at 5 - 0.5 = 4.5, and its near face looks back at the ray,
  // hence the normal of -1.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  auto all = Physics::RaycastAll(kAlongZ, 100, Physics::AllLayers);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Near", "Far"}));
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);

  // The ray ends at z 4.4, which is 0.1 short of the near face.
  EXPECT_FALSE(Physics::Raycast(kAlongZ, 4.4f, Physics::AllLayers, hit));
  // An infinite length must still give a finite, correct distance; the tolerance is ten times
  // wider than above.
  ASSERT_TRUE(Physics::Raycast(kAlongZ, std::numeric_limits<float>::infinity(), Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::back()), 100, Physics::AllLayers, hit));
}

TEST_F(QueryTest, LayerMasksChooseWhatRaysSee) {
  Box("Near", {0, 0, 5}).set_layer(8);
  Box("Far", {0, 0, 10});
  // This is the nearest of the three boxes, so a mask that wrongly lets it through shows up as a
  // wrong name.
  Box("Hidden", {0, 0, 3}).set_layer(Physics::IgnoreRaycastLayer);
  struct Case {
    const char* what;
    // Bit n admits layer n. In the fourth case bits 8 and 2 are cleared, which drops "Near" and
    // "Hidden" and leaves "Far".
    int mask;
    const char* expected;  // nullptr: no hit
  };
  const Case cases[] = {
      {"every layer", Physics::AllLayers, "Hidden"},
      {"the default skips Ignore Raycast", Physics::DefaultRaycastLayers, "Near"},
      {"only layer 8", 1 << 8, "Near"},
      {"all but layer 8 and 2", ~((1 << 8) | (1 << 2)), "Far"},
      {"nothing", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(kAlongZ, 100, c.mask, hit);
    ASSERT_EQ(got, c.expected != nullptr);
    // On a miss there is no collider to follow, so the name is compared only after a hit.
    if (got) {
      EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    }
  }
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAskedFor) {
  // The trigger stands in front of the wall (faces at z 2.5 and 4.5), so one ray tells both
  // settings apart.
  Box("Volume", {0, 0, 3}, Vector3::one(), /*trigger=*/true);
  Box("Wall", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  ASSERT_TRUE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit, /*hitTriggers=*/true));
  EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
  // This small sphere lies wholly inside "Volume" and far from "Wall", so an empty list can only
  // come from leaving triggers out.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers)), std::vector<std::string>{});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers, true)),
            std::vector<std::string>{"Volume"});
}

TEST_F(QueryTest, IgnoredLayersPassThroughEachOtherButRaysStillSeeThem) {
  GameObject& floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
  floor.set_layer(8);
  // The floor's top is at y 0.5 and the radius is 0.5, so the ball starts at its resting height of
  // 1.0.
  GameObject& ball = Sphere("Ball", {0, 1.0f, 0}, 0.5f);
  ball.set_layer(9);
  Rigidbody& rb = Body(ball);
  Steps(100);
  ASSERT_NEAR(ball.transform().position().y, 1.0f, 0.02f);  // resting on the floor

  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order; 8
  // with itself stays unaffected.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  // 50 steps of 0.02 s are one second, in which a free fall covers about 5 units, well past the
  // bound of -1.
  Steps(50);
  EXPECT_LT(ball.transform().position().y, -1.0f);  // the contact it had is gone too

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), 100, 1 << 8, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Floor");

  Physics::IgnoreLayerCollision(8, 9, false);
  ball.transform().set_position({0, 3, 0});
  // Moving the transform leaves the velocity as it is, so the speed gained in the fall has to be
  // cleared before the ball is dropped again from y 3.
  rb.set_velocity(Vector3::zero());
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
  Box("Box", {0, 0, 1.2f});             // face at z 0.7: inside a sphere of radius 1
  Sphere("Ball", {-1.4f, 0, 0}, 0.5f);  // 0.9 away: inside
  Box("Away", {3, 0, 0});
  Box("OtherLayer", {0, 0.5f, 0}).set_layer(5);
  // The parent has no collider of its own, and its two parts are tested one by one: "Part" comes
  // to 1.2 - 0.5 = 0.7 from the centre, "OtherPart" only to 4.5.
  GameObject& body = GameObject::Create("Body");
  Body(body, true);
  GameObject& part = Sphere("Part", {0, -1.2f, 0}, 0.5f);
  part.transform().SetParent(&body.transform());
  Sphere("OtherPart", {0, -5, 0}, 0.5f).transform().SetParent(&body.transform());

  // By distance "OtherLayer" would come first, since it touches the centre itself; the expected
  // list follows creation instead.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f, Physics::AllLayers)),
            (std::vector<std::string>{"Box", "Ball", "OtherLayer", "Part"}));
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f, ~(1 << 5))),
            (std::vector<std::string>{"Box", "Ball", "Part"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({10, 10, 10}, 1.0f, Physics::AllLayers)), std::vector<std::string>{});
}

// Sizes, centres, axes and the transform's scale, as a ray along +x from x = -10 sees them.
TEST_F(QueryTest, ColliderShapesFollowTheirFieldsAndTheTransformScale) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> add;
    Vector3 scale;
    // World x at which the ray enters the shape: the scaled centre minus the scaled half extent
    // along x.
    float nearFaceX;
  };
  const Case cases[] = {
      {"box",
       [](GameObject& g) {
         g.AddComponent<BoxCollider>().set_size({4, 1, 1});
       },
       Vector3::one(), -2.0f},
      {"box with centre",
       [](GameObject& g) {
         auto& b = g.AddComponent<BoxCollider>();
         b.set_center({1, 0, 0});
       },
       Vector3::one(), 0.5f},
      {"box scaled", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, {3, 1, 1}, -1.5f},
      {"box centre scaled",
       [](GameObject& g) {
         // Scale applies to the centre as well as the size: 1 * 2 - 0.5 * 2 = 1.0.
         g.AddComponent<BoxCollider>().set_center({1, 0, 0});
       },
       {2, 1, 1},
       1.0f},
      {"sphere takes the largest scale", [](GameObject& g) { g.AddComponent<SphereCollider>(); }, {1, 4, 1}, -2.0f},
      {"capsule along x",
       [](GameObject& g) {
         auto& c = g.AddComponent<CapsuleCollider>();
         c.set_direction(0);
         // The height includes the round ends, so the shape reaches 4 / 2 = 2 to either side of
         // its centre.
         c.set_height(4);
       },
       Vector3::one(), -2.0f},
      {"capsule along y", [](GameObject& g) { g.AddComponent<CapsuleCollider>().set_height(4); }, Vector3::one(),
       -0.5f},
      {"capsule shorter than its ends is a ball",
       [](GameObject& g) {
         auto& c = g.AddComponent<CapsuleCollider>();
         c.set_direction(0);
         // 0.2 is less than twice the radius of 0.5, so the radius decides and the face is at
         // -0.5.
         c.set_height(0.2f);
       },
       Vector3::one(), -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& go = GameObject::Create(c.what);
    go.transform().set_localScale(c.scale);
    c.add(go);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 0, 0}, Vector3::right()), 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.point.x, c.nearFaceX, 1e-3f);
    // All cases stand at the origin, so this one must be gone before the next ray; the box 4 wide
    // would otherwise hide the smaller shapes.
    Object::DestroyImmediate(&go);
  }
}

TEST_F(QueryTest, ChangedSizesAndScalesApplyAtTheNextQuery) {
  GameObject& go = Box("Box", {0, 0, 5});
  auto& box = *go.GetComponent<BoxCollider>();
  RaycastHit hit;
  // No step runs anywhere in this test, so the queries themselves must pick up the changes. Here
  // the face moves to 5 - 3 / 2 = 3.5.
  box.set_size({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  // Size and scale multiply: 3 * 2 = 6 long, so the face is at 5 - 3 = 2.
  go.transform().set_localScale({1, 1, 2});
  ASSERT_TRUE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  Bounds b = box.bounds();
  EXPECT_NEAR(b.center.z, 5.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 6.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);

  box.set_enabled(false);
  EXPECT_FALSE(Physics::Raycast(kAlongZ, 100, Physics::AllLayers, hit));
}

// A kinematic body without a solid part keeps no box of its own up to date while it moves (nothing
// could meet it); given a part, it is found where it is, not where it was made.
TEST_F(QueryTest, ABodyThatMovedWithoutASolidPartIsFoundWhereItIsOnceItHasOne) {
  for (bool turnedDynamic : {false, true}) {
    SCOPED_TRACE(turnedDynamic ? "turned dynamic first" : "kinematic");
    // The first round's carrier stays in the scene, so the second round works 3 units beside it.
    const float x = turnedDynamic ? 3.0f : 0.0f;
    GameObject& carrier = GameObject::Create(turnedDynamic ? "Dynamic" : "Kinematic");
    carrier.transform().set_position({x, 0, -20});
    // Gravity is off so that the carrier stays at z 5 once it turns dynamic.
    Rigidbody& rb = Body(carrier, true, false);
    // Lets the simulation take the body in at z -20 first, so that there is an old place where it
    // could wrongly be found.
    Steps(2);
    carrier.transform().set_position({x, 0, 5});
    Steps(3);
    if (turnedDynamic) {
      rb.set_isKinematic(false);
      Steps(1);
    }
    carrier.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({x, 0, 0}, Vector3::forward()), 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(Names(Physics::OverlapSphere({x, 0, 5}, 0.1f, Physics::AllLayers)),
              std::vector<std::string>{carrier.name()});
    EXPECT_EQ(Names(Physics::OverlapSphere({x, 0, -20}, 0.1f, Physics::AllLayers)), std::vector<std::string>{});
  }
}

// A trigger carried by a body is found where the body is after every step, whether the
// simulation moved the body or its transform did (and whether or not a query came in between).
TEST_F(QueryTest, ATriggerIsFoundWhereItsBodyIsAfterEveryStep) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic, moved by its transform" : "dynamic, moved by the simulation");
    const float x = kinematic ? 3.0f : 0.0f;
    GameObject& carrier = GameObject::Create("Carrier");
    carrier.transform().set_position({x, 0, 5});
    Rigidbody& rb = Body(carrier, kinematic, false);
    if (!kinematic) rb.set_velocity({0, -10, 0});  // 0.2 a step
    // The trigger keeps its world position when attached, so it sits exactly on the carrier and
    // the queries can aim at the carrier's y.
    Sphere("Trigger", {x, 0, 5}, 0.05f, true).transform().SetParent(&carrier.transform(), true);
    for (int k = 0; k < 6; ++k) {
      if (kinematic) carrier.transform().set_position({x, -0.2f * static_cast<float>(k + 1), 5});
      Steps(1);
      float y = carrier.transform().position().y;
      // After k + 1 steps y is near -0.2 * (k + 1), so this proves that the body really moved; a
      // body standing still would make the checks below meaningless.
      EXPECT_LT(y, -0.2f * static_cast<float>(k) + 1e-3f);
      if (k % 2 == 0) {  // every other step with a query between steps
        // The place left behind is 0.2 away while the two radii add up to 0.06, so a trigger still
        // found there was not moved along.
        EXPECT_EQ(Names(Physics::OverlapSphere({x, y + 0.2f, 5}, 0.01f, Physics::AllLayers, true)),
                  std::vector<std::string>{});
      }
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(Ray({x, y, 0}, Vector3::forward()), 100, Physics::AllLayers, hit, true));
      EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");
      EXPECT_EQ(Names(Physics::OverlapSphere({x, y, 5}, 0.01f, Physics::AllLayers, true)),
                std::vector<std::string>{"Trigger"});
    }
  }
}

}  // namespace
}  // namespace physics_test

// The Tov helpers: number texts, colour texts and outline points as tables; hierarchy walks and
// placement on a small tree of objects; mass sums; list picks; the type check.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/util/Define.h"
#include "game/util/DoubleHelper.h"
#include "game/util/ListExt.h"
#include "game/util/PhysicsHelper.h"
#include "game/util/RenderHelper.h"
#include "game/util/TransformHelper.h"
#include "tests/support/engine/World.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Checks the helpers by calling them with known input, many of them over tables of cases. Helpers
// that only compute run as plain tests, while those that walk objects, query colliders or use
// cameras run in SceneHelpersTest, whose World supplies the Runtime. Where a result depends on
// colliders being known or on delayed destruction, the test runs a frame first. Null, empty or
// unusable input stands beside the ordinary cases, because the helpers answer it with null, zero
// or an empty result that callers can test for.
TEST(DoubleHelperTest, SuffixTableRunsFromKToCz) {
  const auto& s = Tov::DoubleHelper::Suffixes();
  // Four single letters, then aa to az, ba to bz and ca to cz: 4 + 3 * 26 = 82. So the a row
  // starts at index 4, the b row at 30 and the c row at 56.
  EXPECT_EQ(s.size(), 82u);
  EXPECT_EQ(s[0], "K");
  EXPECT_EQ(s[3], "T");
  EXPECT_EQ(s[4], "aa");
  EXPECT_EQ(s[29], "az");
  EXPECT_EQ(s[30], "ba");
  EXPECT_EQ(s[56], "ca");
  EXPECT_EQ(s[81], "cz");
}

TEST(DoubleHelperTest, ShortTexts) {
  struct Case {
    double num;
    const char* text;
  } cases[] =
      {
          {0, "0"},         {12, "12"},       {999, "999"},    {0.5, "0.5"},       {0.12345, "0.123"},
          {1234, "1.23K"},  {1000, "1K"},     {999999, "1M"},  {999499, "999K"},   {-1500, "-1.5K"},
          {12345, "12.3K"}, {123456, "123K"}, {1e9, "1B"},     {4.56e12, "4.56T"}, {1e15, "1aa"},
          {1e90, "1az"},    {1e93, "1ba"},    {1e171, "1ca"},  {2.5e246, "2.5cz"}, {1e249, "1000cz"},
          {-0.25, "-0.25"}, {1125, "1.12K"},  {1135, "1.14K"},  // three digits, ties to the even digit
      };
  // Each factor of 1000 moves on one suffix: 1e15 is 1000 to the fifth, which takes index 4, aa.
  // Rounding to three digits can carry into the next suffix, so 999999 reads 1M and not 1000K,
  // while 999499 stays 999K. Past the last suffix the number itself grows, as in 1000cz.
  for (const Case& c : cases) EXPECT_EQ(Tov::DoubleHelper::ToString(c.num), c.text) << c.num;
  EXPECT_EQ(Tov::DoubleHelper::ToString(1234), "1.23K");    // int
  EXPECT_EQ(Tov::DoubleHelper::ToString(1500.0f), "1.5K");  // float
  // Values that are not finite become words and take no suffix.
  EXPECT_EQ(Tov::DoubleHelper::ToString(std::nan("")), "NaN");
  EXPECT_EQ(Tov::DoubleHelper::ToString(-HUGE_VAL), "-Infinity");
}

// Whole means the entire text, not an integer: 1.5 is read, but 1.5x is refused instead of being
// read up to the x. Blanks around the number and a leading plus are accepted.
TEST(DoubleHelperTest, ToDoubleReadsWholeNumbersOnly) {
  EXPECT_EQ(Tov::DoubleHelper::ToDouble("1.5"), 1.5);
  EXPECT_EQ(Tov::DoubleHelper::ToDouble(" -2e3 "), -2000);
  EXPECT_EQ(Tov::DoubleHelper::ToDouble("+7"), 7);
  for (const char* bad : {"", "  ", "abc", "1.5x", "1,5", "--1"})
    EXPECT_FALSE(Tov::DoubleHelper::ToDouble(bad).has_value()) << bad;
}

TEST(RenderHelperTest, HexColours) {
  struct Case {
    engine::Color color;
    const char* text;
  } cases[] = {
      {{1, 0, 0, 0.3f}, "#ff0000"},
      {{0.5f, 0.5f, 0.5f, 1}, "#7f7f7f"},
      {{0.04f, 0, 1, 1}, "#0a00ff"},  // 10.2 cut to 10, two digits
      {{0, 0, 0, 0}, "#000000"},
  };
  // Alpha is left out of the text. Channels are cut and not rounded: 0.5 * 255 = 127.5 gives 127,
  // which is 7f.
  for (const Case& c : cases) EXPECT_EQ(Tov::RenderHelper::ToHexColor(c.color), c.text);
}

TEST(RenderHelperTest, CirclePointsCloseTheOutline) {
  // A quarter turn per step gives points at 0, 90, 180 and 270 degrees, and the first one again to
  // close the outline: five in all.
  const auto points = Tov::RenderHelper::GetCirclePointsAroundPos({1, 2, 3}, 2, std::numbers::pi_v<float> / 2);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.front(), points.back());
  EXPECT_EQ(points[0], (Vector3{3, 2, 3}));
  // At 90 degrees the radius of 2 lies wholly along z: x stays at the centre's 1 and z is 3 + 2 =
  // 5. The circle is flat, so y keeps the centre's 2.
  EXPECT_NEAR(points[1].x, 1, 1e-5f);
  EXPECT_NEAR(points[1].z, 5, 1e-5f);
  for (const Vector3& p : points) EXPECT_EQ(p.y, 2);
  EXPECT_EQ(Tov::RenderHelper::GetCirclePointsAroundPos({}, 1, 0.5f).size(), 14u);  // 13 steps below 2 pi
  // A step of zero or less would never get round the circle, so the answer is an empty list.
  EXPECT_TRUE(Tov::RenderHelper::GetCirclePointsAroundPos({}, 1, 0).empty());
  EXPECT_TRUE(Tov::RenderHelper::GetCirclePointsAroundPos({}, 1, -1).empty());
}

TEST(RenderHelperTest, ParabolicArcStartsPeaksAndLands) {
  const Vector3 start{0, 0, 0}, end{10, 0, 0};
  // Peak height 3 and duration 2, so t runs from 0 to 2 and the top is reached at t = 1, halfway
  // to the end point.
  const auto at = [&](float t) { return Tov::RenderHelper::GetProPosition(start, end, 3, 2, t); };
  EXPECT_NEAR((at(0) - Vector3::zero()).magnitude(), 0, 1e-5f);
  EXPECT_NEAR((at(1) - Vector3{5, 3, 0}).magnitude(), 0, 1e-5f);
  EXPECT_NEAR((at(2) - (end - start)).magnitude(), 0, 1e-5f);
  // Equal times before and after the peak give equal heights.
  EXPECT_NEAR(at(0.5f).y, at(1.5f).y, 1e-5f);
}

class SceneHelpersTest : public ::testing::Test {
 protected:
  test_support::World world;
  // Declared after world because it refers into it; members are initialised in the order they are
  // declared.
  engine::Runtime& rt = world.runtime;
  GameObject& Node(const std::string& name, GameObject* parent = nullptr, Vector3 at = {}) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().SetParent(&parent->transform(), false);
    // Set after parenting, so the argument is a world position whatever the parent's own place is.
    go.transform().set_position(at);
    return go;
  }
};

TEST_F(SceneHelpersTest, FindPathAndLayersWalkTheWholeTree) {
  GameObject& root = Node("Root");
  GameObject& a = Node("A", &root);
  Node("Target", &a);
  GameObject& b = Node("B", &root);
  // Two objects share the name Target, one under A and one deeper under B, so the result depends
  // on where the search starts and in which order it walks.
  GameObject& deep = Node("Target", &Node("B1", &b));

  // The search looks at the starting object itself before its children.
  EXPECT_EQ(Tov::TransformHelper::FindChildWithName(&root.transform(), "Root"), &root.transform());
  Transform* found = Tov::TransformHelper::FindChildWithName(&root.transform(), "Target");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->parent(), &a.transform());  // depth first, in child order
  EXPECT_EQ(Tov::TransformHelper::FindChildWithName(&b.transform(), "Target"), &deep.transform());
  EXPECT_EQ(Tov::TransformHelper::FindChildWithName(&root.transform(), "Missing"), nullptr);
  EXPECT_EQ(Tov::TransformHelper::FindChildWithName(nullptr, "Root"), nullptr);

  EXPECT_EQ(Tov::TransformHelper::GetPath(&deep.transform()), "Root/B/B1/Target");
  EXPECT_EQ(Tov::TransformHelper::GetPath(&root.transform()), "Root");
  // Despite the name this is the topmost ancestor and not the direct parent, which would be B1.
  // The root has none above it and gives null.
  EXPECT_EQ(Tov::TransformHelper::GetFirstParent(&deep.transform()), &root.transform());
  EXPECT_EQ(Tov::TransformHelper::GetFirstParent(&root.transform()), nullptr);

  // Reaches the start object's descendants at any depth but not its parent or siblings, hence the
  // zeros for Root and A.
  Tov::TransformHelper::SetLayer(&b.transform(), 5);
  EXPECT_EQ(deep.layer(), 5);
  EXPECT_EQ(root.layer(), 0);
  EXPECT_EQ(a.layer(), 0);
  Tov::TransformHelper::MoveToLayer(&root.transform(), 9);
  for (GameObject* go : {&root, &a, &b, &deep}) EXPECT_EQ(go->layer(), 9);
}

TEST_F(SceneHelpersTest, DestroyChildrenAtFrameEndOrAtOnce) {
  GameObject& list = Node("List");
  for (int i = 0; i < 3; ++i) Node("Item" + std::to_string(i), &list);
  GameObject& leaf = Node("Leaf");
  Tov::TransformHelper::DestroyChildren(&leaf.transform());  // no children: nothing happens
  Tov::TransformHelper::DestroyChildren(nullptr);
  Tov::TransformHelper::DestroyChildren(&list.transform());
  EXPECT_EQ(list.transform().childCount(), 3);  // still there until the frame ends
  rt.Frame();
  EXPECT_EQ(list.transform().childCount(), 0);
  // Only children are destroyed; the object passed in stays.
  EXPECT_NE(GameObject::Find("Leaf"), nullptr);

  for (int i = 0; i < 2; ++i) Node("Again" + std::to_string(i), &list);
  // Children leave the list while it is being emptied, and none may be skipped on the way: both
  // must be gone without a frame.
  Tov::TransformHelper::DestroyChildrenImmediate(&list.transform());
  EXPECT_EQ(list.transform().childCount(), 0);
  EXPECT_EQ(GameObject::Find("Again0"), nullptr);
}

TEST_F(SceneHelpersTest, AnglesAndCasts) {
  struct Case {
    engine::Vector2 from, to;
    float degrees;
  } cases[] = {
      {{1, 0}, {0, 1}, -90},  // anticlockwise
      {{1, 0}, {0, -1}, 90}, {{1, 0}, {-1, 0}, 180},  {{2, 2}, {1, 1}, 0},
      {{0, 0}, {1, 0}, 0},   {{1e-6f, 0}, {1, 0}, 0},  // too short to have a direction
  };
  // The sign gives the turning direction, clockwise being positive, and exact opposites give +180.
  // Vectors too short to have a direction give 0.
  for (const Case& c : cases) EXPECT_NEAR(Tov::TransformHelper::VectorAngle(c.from, c.to), c.degrees, 1e-3f);
  // The whole vector is scaled by one factor, here 5 / 2 = 2.5, so y grows from 4 to 10.
  EXPECT_EQ(Tov::TransformHelper::GetCastPosition({2, 4, 2}, 5), (Vector3{5, 10, 5}));
}

TEST_F(SceneHelpersTest, NearestTargetAndObjectsAroundInTheViewCone) {
  GameObject& eye = Node("Eye");  // looks along +z
  auto target = [&](const std::string& name, Vector3 at, const std::string& tag) {
    GameObject& go = Node(name, nullptr, at);
    go.set_tag(tag);
    // The search finds objects through their colliders, so a target without one would not be seen.
    // The small radius keeps it close to a point.
    go.AddComponent<engine::SphereCollider>().set_radius(0.2f);
    return &go.transform();
  };
  Transform* ahead = target("Ahead", {0, 0, 3}, "Enemy");
  Transform* aside = target("Aside", {3, 0, 0.5f}, "Enemy");  // 80 degrees off
  Transform* player = target("Friend", {0.5f, 0, 2}, "Player");
  target("Far", {0, 0, 9}, "Enemy");
  target("Behind", {0, 0, -2}, "Enemy");
  // Lets physics take in the new colliders before the queries.
  rt.Frame();

  const std::vector<std::string> tags{"Enemy", "Player"};
  // Range 5 drops Far at 9. The angle is the whole cone, 45 degrees to each side here: Friend,
  // about 14 degrees off, is inside, while Aside and Behind are not.
  auto seen = Tov::TransformHelper::CalculateAroundObject(&eye.transform(), 5, 90, tags);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), ahead), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), player), seen.end());
  // Now 89.5 degrees to each side, which lets Aside in at about 80 but still not Behind.
  EXPECT_EQ(Tov::TransformHelper::CalculateAroundObject(&eye.transform(), 5, 179, tags).size(), 3u);
  const std::vector<std::string> twice{"Enemy", "Enemy"};
  // Friend is out because its tag is not asked for; Ahead matches both entries and is listed
  // twice.
  EXPECT_EQ(Tov::TransformHelper::CalculateAroundObject(&eye.transform(), 5, 90, twice).size(), 2u);  // once per tag

  std::vector<Transform*> targets{aside, ahead, player};
  // Friend is about 2.06 away, Ahead 3 and Aside about 3.04, so the winner is neither first nor
  // nearest to the view axis.
  EXPECT_EQ(Tov::TransformHelper::GetMinDistance(&eye.transform(), targets), player);
  Transform* twin = target("Twin", {0, 0, 3}, "Enemy");
  std::vector<Transform*> equal{ahead, twin};
  EXPECT_EQ(Tov::TransformHelper::GetMinDistance(&eye.transform(), equal), ahead);  // first of equals
  EXPECT_EQ(Tov::TransformHelper::GetMinDistance(&eye.transform(), {}), nullptr);
}

TEST_F(SceneHelpersTest, UICameraAndWorldToUIPoints) {
  GameObject& ui = Node("UI");
  ui.AddComponent<engine::Canvas>();
  GameObject& button = Node("Button", &Node("Panel", &ui));
  // The search climbs from the button past the panel to the canvas, and a canvas without a camera
  // gives null.
  EXPECT_EQ(Tov::TransformHelper::FindUICamera(&button.transform()), nullptr);  // a canvas without a camera
  engine::Camera& uiCam = ui.AddComponent<engine::Camera>();
  EXPECT_EQ(Tov::TransformHelper::FindUICamera(&button.transform()), &uiCam);
  EXPECT_EQ(Tov::TransformHelper::FindUICamera(&Node("Loose").transform()), nullptr);

  GameObject& worldGo = Node("World", nullptr, {0, 0, -10});
  engine::Camera& worldCam = worldGo.AddComponent<engine::Camera>();
  uiCam.orthographic = true;
  // The point is not the origin, so zero here is the answer to a missing camera and not the input
  // handed back.
  EXPECT_EQ(Tov::TransformHelper::WorldToUIPoint(nullptr, &uiCam, {1, 1, 1}, {}), Vector3::zero());
  EXPECT_EQ(Tov::TransformHelper::WorldToUIPoint(&worldCam, nullptr, {1, 1, 1}, {}), Vector3::zero());
  // The world point the world camera sees at the screen centre lands on the UI camera's centre line.
  const Vector3 centre = Tov::TransformHelper::WorldToUIPoint(&worldCam, &uiCam, {0, 0, 0}, {});
  Vector3 screen = worldCam.WorldToScreenPoint({0, 0, 0});
  // Drops the distance from the world camera, which would otherwise carry over as a depth in front
  // of the UI camera.
  screen.z = 0;
  const Vector3 expected = uiCam.ScreenToWorldPoint(screen);
  EXPECT_NEAR((centre - expected).magnitude(), 0, 1e-4f);
  const Vector3 shifted = Tov::TransformHelper::WorldToUIPoint(&worldCam, &uiCam, {0, 0, 0}, {20, 0});
  // Only the direction is checked: a positive x offset moves the point right and leaves its height
  // alone.
  EXPECT_GT(shifted.x, centre.x);
  EXPECT_NEAR(shifted.y, centre.y, 1e-4f);
}

TEST_F(SceneHelpersTest, TotalMassCountsActiveBodiesOfTheTree) {
  GameObject& cart = Node("Cart");
  cart.AddComponent<engine::Rigidbody>().set_mass(2);
  GameObject& load = Node("Load", &cart);
  load.AddComponent<engine::Rigidbody>().set_mass(3.5f);
  GameObject& spare = Node("Spare", &cart);
  spare.AddComponent<engine::Rigidbody>().set_mass(10);
  spare.SetActive(false);
  // 2 + 3.5 = 5.5; the inactive Spare would have made it 15.5.
  EXPECT_FLOAT_EQ(Tov::PhysicsHelper::GetTotalMass(&cart), 5.5f);
  // Counts downwards from the given object only, so the cart's own mass is left out.
  EXPECT_FLOAT_EQ(Tov::PhysicsHelper::GetTotalMass(&load), 3.5f);
  EXPECT_EQ(Tov::PhysicsHelper::GetTotalMass(&Node("Empty")), 0);
  EXPECT_EQ(Tov::PhysicsHelper::GetTotalMass(nullptr), 0);
}

TEST(ListExtTest, MaxAndMinByKeyTakeTheFirstOfEquals) {
  struct Item {
    std::string name;
    int price;
  };
  const std::vector<Item> items{{"a", 3}, {"b", 7}, {"c", 1}, {"d", 7}, {"e", 1}};
  const auto price = [](const Item& i) { return i.price; };
  // The price 7 occurs at b and d and the price 1 at c and e; the earlier item wins each time.
  EXPECT_EQ(ListExt::Max(std::span<const Item>(items), price)->name, "b");
  EXPECT_EQ(ListExt::Min(std::span<const Item>(items), price)->name, "c");
  // An empty list has no best item, so the result is an empty optional, and callers must check it
  // before use.
  EXPECT_FALSE(ListExt::Max(std::span<const Item>(), price).has_value());
  const std::vector<std::string> words{"pear", "fig", "banana"};
  const auto length = [](const std::string& s) { return s.size(); };
  EXPECT_EQ(*ListExt::Max(std::span<const std::string>(words), length), "banana");
  EXPECT_EQ(*ListExt::Min(std::span<const std::string>(words), length), "fig");
}

TEST(DefineTest, TypeExistsLooksUpTheGamesComponentTypes) {
  EXPECT_EQ(Define::ENABLE_DEBUG, "ENABLE_DEBUG");
  // An empty list of names is false, not vacuously true.
  EXPECT_FALSE(Define::TypeExists({}));
  const std::vector<std::string> known{"NoSuchType", "WaterBob"};
  const std::vector<std::string> unknown{"NoSuchType", ""};
  // One known name is enough, even after an unknown one. An empty name matches nothing.
  EXPECT_TRUE(Define::TypeExists(known));
  EXPECT_FALSE(Define::TypeExists(unknown));
}

}  // namespace

// The spawn-point geometry, the component helpers and the trigger forwarding.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/TriggerCallback.h"
#include "game/gameplay/TriggerCallbackExt.h"
#include "game/util/Extension.h"
#include "game/util/MathFunction.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::Vector3;

namespace {

// Checks small helpers that other game code leans on. The point arithmetic is a plain TEST because
// it needs no scene, while the rest use the actors fixture for live objects, a screen and physics.
// Hierarchy and screen results are read straight after the call, but trigger events arrive only as
// frames run, so that test moves a ball and lets a few frames pass before looking at what was
// heard.
TEST(MathFunctionTest, GetVectorTFTurnsClockwiseFromPlusZAndKeepsTheHeight) {
  const Vector3 start{1, 2, 3};
  EXPECT_EQ(MathFunction::GetVectorTF(start, 5, 0), (Vector3{1, 2, 8}));
  // The offset is radius times sine on x and radius times cosine on z, so 90 degrees takes x from
  // 1 to 6 and leaves z at about 3.
  const Vector3 east = MathFunction::GetVectorTF(start, 5, 90);
  EXPECT_FLOAT_EQ(east.x, 6);
  EXPECT_EQ(east.y, 2);
  // Single precision all the way: cos of the float 90 degrees is -4.37e-8, not 0.
  EXPECT_LT(east.z, 3.0f);
  // 5 times -4.37e-8 is about -2.19e-7, and floats between 2 and 4 lie about 2.38e-7 apart, so z
  // ends one step below 3. The tolerance admits that single step but neither 3 itself nor two
  // steps.
  EXPECT_NEAR(east.z - 3.0f, -2.2e-7f, 0.3e-7f);
  const Vector3 south = MathFunction::GetVectorTF(start, 5, 180);
  EXPECT_NEAR(south.x, 1, 1e-5f);
  EXPECT_FLOAT_EQ(south.z, -2);
  const Vector3 west = MathFunction::GetVectorTF(start, 5, 270);
  EXPECT_FLOAT_EQ(west.x, -4);
  EXPECT_NEAR(west.z, 3, 1e-5f);
  // With a radius of 0 the angle must not matter, and the start comes back exactly.
  for (float degree : {0.0f, 37.0f, 90.0f, 359.0f}) EXPECT_EQ(MathFunction::GetVectorTF(start, 0, degree), start);
}

using HelpersTest = ActorsTest;

TEST_F(HelpersTest, SetActiveChangesOnlyAnObjectWhoseOwnFlagDiffers) {
  engine::GameObject& parent = engine::GameObject::Create("Parent");
  engine::GameObject& child = engine::GameObject::Create("Child");
  child.transform().SetParent(&parent.transform());
  auto& c = child.AddComponent<TriggerCallback>();
  parent.SetActive(false);
  Extension::SetActive(&c, true);  // already true on its own: the parent decides
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // The child is already inactive in the hierarchy through its parent. Comparing against that
  // state instead of its own flag would skip this call and leave the flag true.
  Extension::SetActive(&c, false);
  EXPECT_FALSE(child.activeSelf());
  // A null component is accepted and ignored.
  Extension::SetActive(nullptr, true);
}

TEST_F(HelpersTest, FindChildLooksAtTheNodeThenItsChildrenThenDeeper) {
  engine::GameObject& root = engine::GameObject::Create("Root");
  auto make = [](const char* name, engine::GameObject& parent) -> engine::GameObject& {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetParent(&parent.transform());
    return go;
  };
  engine::GameObject& a = make("A", root);
  engine::GameObject& deepX = make("X", a);
  engine::GameObject& x = make("X", root);  // a direct child wins over the deeper one found first
  engine::GameObject& leaf = make("Leaf", deepX);
  auto& probe = root.AddComponent<TriggerCallback>();
  leaf.AddComponent<TriggerCallback>();
  EXPECT_EQ(Extension::FindChild(&probe, "Root"), &root.transform());
  EXPECT_EQ(Extension::FindChild(&probe, "X"), &x.transform());
  // Leaf sits three levels down, under Root, A and the deeper X, so only a search that goes on
  // below the direct children finds it.
  EXPECT_EQ(Extension::FindChild(&probe, "Leaf"), &leaf.transform());
  EXPECT_EQ(Extension::FindChild(&probe, "Nobody"), nullptr);
  EXPECT_NE(Extension::FindComponent<TriggerCallback>(&probe, "Leaf"), nullptr);
  // A exists but carries no TriggerCallback, so null here means a missing component, not a missing
  // object.
  EXPECT_EQ(Extension::FindComponent<TriggerCallback>(&probe, "A"), nullptr);
  // Climbs to the top of the hierarchy, from Leaf through X and A to Root, and does not stop at
  // the immediate parent.
  EXPECT_EQ(&Extension::GetFirstParent(leaf.transform()), &root.transform());
}

TEST_F(HelpersTest, Screen2UIRectMeasuresFromTheScreenCentre) {
  engine::GameObject& canvas = engine::GameObject::Create("Canvas");
  auto& rect = canvas.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {540, 960};
  // The expected values come from the computed rectangle, not from sizeDelta. A width of 540, for
  // example, puts the right screen edge at 270 and the left one at -270.
  const engine::Rect r = rect.rect();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  EXPECT_EQ(Extension::Screen2UIRect({w / 2, h / 2}, rect), (engine::Vector2{0, 0}));
  EXPECT_EQ(Extension::Screen2UIRect({w, h}, rect), (engine::Vector2{r.width / 2, r.height / 2}));
  EXPECT_EQ(Extension::Screen2UIRect({0, 0}, rect), (engine::Vector2{-r.width / 2, -r.height / 2}));
}

TEST_F(HelpersTest, TriggerCallbacksAddedThroughAParentHearTheChildsVolume) {
  engine::GameObject& owner = engine::GameObject::Create("Owner");
  engine::GameObject& volume = engine::GameObject::Create("Volume");
  volume.transform().SetParent(&owner.transform());
  volume.AddComponent<engine::SphereCollider>().set_isTrigger(true);
  volume.AddComponent<TriggerCallback>();
  std::vector<std::string> heard;
  // The callbacks are enter, stay and exit in that order; an empty one leaves its event unheard.
  TriggerCallbackExt::AddTriggerCallback(
      owner.transform(), [&](engine::Collider& c) { heard.push_back("enter " + c.gameObject().name()); }, {},
      [&](engine::Collider& c) { heard.push_back("exit " + c.gameObject().name()); });
  // A second registration adds to the first: the enter and exit handlers above must still fire.
  TriggerCallbackExt::AddTriggerCallback(owner.transform(), {}, [&](engine::Collider&) { heard.push_back("stay"); });
  // Nothing to hook onto: nothing happens.
  TriggerCallbackExt::AddTriggerCallback(engine::GameObject::Create("Lonely").transform(),
                                         [&](engine::Collider&) { heard.push_back("lonely"); });

  engine::GameObject& ball = engine::GameObject::Create("Ball");
  ball.transform().set_position({0, 0.2f, 0});
  ball.AddComponent<engine::SphereCollider>();
  auto& body = ball.AddComponent<engine::Rigidbody>();
  // Kinematic, so that gravity does not move the ball and it goes only where the test puts it.
  body.set_isKinematic(true);
  Frames(3);
  ball.transform().set_position({10, 0, 0});
  Frames(3);
  // Guards the indexed reads below. How many stays arrive depends on the physics steps, so only
  // the first two entries and the last are pinned.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "enter Ball");
  EXPECT_EQ(heard[1], "stay");
  EXPECT_EQ(heard.back(), "exit Ball");
  for (const std::string& h : heard) EXPECT_NE(h, "lonely");
}

}  // namespace

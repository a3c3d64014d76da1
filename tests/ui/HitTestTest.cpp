// Which widget a screen point hits, and whether a pointer is over the UI.
#include "UiTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRaycast.h"

namespace ui_test {
namespace {

// Points are screen pixels with {540, 960} as the centre: a widget placed at {0, 0} is centred
// there, and widget offsets are added to it.
class HitTest : public UiFixture {};

TEST_F(HitTest, TheTopMostTargetWinsBySiblingOrderAndCanvasOrder) {
  Canvas& back = MakeCanvas("Back");
  GameObject& below = MakeWidget(back.gameObject(), "Below", {0, 0}, {400, 400});
  below.AddComponent<Image>();
  GameObject& above = MakeWidget(back.gameObject(), "Above", {100, 0}, {400, 400});
  above.AddComponent<Image>();
  // Below covers x from 340 to 740 and Above from 440 to 840. So 640 lies in both, while 390 lies
  // in Below alone.
  Vector2 overlap{540 + 100, 960}, onlyBelow{540 - 150, 960};

  EXPECT_EQ(UiRaycast::Raycast(overlap), &above);
  EXPECT_EQ(UiRaycast::Raycast(onlyBelow), &below);
  EXPECT_EQ(UiRaycast::Raycast({10, 10}), nullptr);
  // The list runs from the topmost target down, so its first entry is what Raycast returns.
  EXPECT_EQ(UiRaycast::RaycastAll(overlap), (std::vector<GameObject*>{&above, &below}));

  // Sibling order is draw order: moving "Above" first puts it underneath.
  above.transform().SetAsFirstSibling();
  EXPECT_EQ(UiRaycast::Raycast(overlap), &below);

  // A canvas with a higher sorting order lies over the other one, whatever the enabling order.
  Canvas& front = MakeCanvas("Front");
  GameObject& popup = MakeWidget(front.gameObject(), "Popup", {0, 0}, {100, 100});
  popup.AddComponent<Image>();
  EXPECT_EQ(UiRaycast::Raycast({540, 960}), &popup);
  // Back keeps its default order, so -1 sends the whole of Front beneath it. The next raycast must
  // see the new order without a frame in between.
  front.sortingOrder = -1;
  EXPECT_EQ(UiRaycast::Raycast({540, 960}), &below);
}

TEST_F(HitTest, ChildrenLieOverTheirParent) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas.gameObject(), "Panel", {0, 0}, {600, 600});
  panel.AddComponent<Image>();
  GameObject& label = MakeWidget(panel, "Label", {0, 0}, {200, 100});
  label.AddComponent<Text>().text = "Hi";
  EXPECT_EQ(UiRaycast::Raycast({540, 960}), &label);
  // At 200 right of the centre the point is beyond the label's half width of 100 but still within
  // the panel's 300.
  EXPECT_EQ(UiRaycast::Raycast({540 + 200, 960}), &panel);
}

TEST_F(HitTest, WhatPressesPassThrough) {
  Canvas& canvas = MakeCanvas();
  GameObject& below = MakeWidget(canvas.gameObject(), "Below", {0, 0}, {400, 400});
  below.AddComponent<Image>();
  GameObject& top = MakeWidget(canvas.gameObject(), "Top", {0, 0}, {400, 400});
  Image& topImage = top.AddComponent<Image>();
  Vector2 p{540, 960};
  ASSERT_EQ(UiRaycast::Raycast(p), &top);

  // Each step below switches off one condition, checks, and restores it, so only one reason at a
  // time can let the press through. Below has the same place and size as Top and therefore
  // receives whatever Top lets pass.
  topImage.raycastTarget = false;
  EXPECT_EQ(UiRaycast::Raycast(p), &below) << "a graphic that is no raycast target";
  topImage.raycastTarget = true;

  topImage.set_enabled(false);
  EXPECT_EQ(UiRaycast::Raycast(p), &below) << "a disabled graphic";
  topImage.set_enabled(true);

  top.SetActive(false);
  EXPECT_EQ(UiRaycast::Raycast(p), &below) << "an inactive object";
  top.SetActive(true);

  auto& group = top.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(UiRaycast::Raycast(p), &below) << "a canvas group that lets presses through";
  group.blocksRaycasts = true;

  topImage.color.a = 0;
  EXPECT_EQ(UiRaycast::Raycast(p), &top) << "an invisible image still blocks, as a tap shield does";

  // Both images belong to this canvas, so disabling it leaves nothing to hit, not even Below.
  canvas.set_enabled(false);
  EXPECT_EQ(UiRaycast::Raycast(p), nullptr) << "a disabled canvas";
}

TEST_F(HitTest, IsPointerOverGameObjectForTheMouseAndForFingers) {
  // There is no current event system until one is made, and disabling it at the end of this test
  // clears it again.
  EXPECT_EQ(EventSystem::current(), nullptr);
  EventSystem& es = MakeEventSystem();
  ASSERT_EQ(EventSystem::current(), &es);
  Canvas& canvas = MakeCanvas();
  MakeButton(canvas.gameObject(), "Button", {0, 0}, {200, 100}).interactable = false;  // still "over the UI"

  MouseMove({540, 960});
  EXPECT_TRUE(es.IsPointerOverGameObject());
  // The id -1 stands for the mouse and must agree with the call without an argument; fingers use
  // their own ids from 0 up.
  EXPECT_TRUE(es.IsPointerOverGameObject(-1));
  MouseMove({540, 100});
  EXPECT_FALSE(es.IsPointerOverGameObject());

  // Finger 0 on the button, finger 1 elsewhere; an id that is not down is never over anything.
  input->QueueTouch(0, {540, 960}, TouchPhase::Began);
  input->QueueTouch(1, {100, 100}, TouchPhase::Began);
  // Queued touches count only once a frame has processed them, so each change of the fingers needs
  // this call before the checks.
  rt.Frame();
  EXPECT_TRUE(es.IsPointerOverGameObject(0));
  EXPECT_FALSE(es.IsPointerOverGameObject(1));
  EXPECT_FALSE(es.IsPointerOverGameObject(7));
  EXPECT_TRUE(es.IsPointerOverGameObject()) << "the first finger moves the mouse too";
  // Finger 1 slides to 10 below the button's centre, well within its half height of 50, so the
  // answer must follow the finger and not the place where it first went down.
  input->QueueTouch(1, {540, 950}, TouchPhase::Moved);
  rt.Frame();
  EXPECT_TRUE(es.IsPointerOverGameObject(1));

  // The query for world pointer events needs the event system too.
  UiSystem& ui = Runtime::Get<UiSystem>();
  EXPECT_TRUE(ui.IsPointerOverUi(0));
  EXPECT_TRUE(ui.IsScreenPointOverUi({540, 960}));
  EXPECT_FALSE(ui.IsScreenPointOverUi({540, 100}));
  es.set_enabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  // The same point counted as over the UI a moment ago; the canvas and button are unchanged, and
  // only the event system is off.
  EXPECT_FALSE(ui.IsScreenPointOverUi({540, 960}));
}

}  // namespace
}  // namespace ui_test

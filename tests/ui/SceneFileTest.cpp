// A UI scene as designers write it: every widget field by name, references between widgets.

#include "UiTestSupport.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Toggle.h"
#include "tests/support/engine/TempDir.h"

namespace ui_test {
namespace {

// Writes a scene description to a temporary file, builds it into a running engine and checks that
// fields, references and input all work. The text below is the input, and its names, paths and
// numbers are repeated in the checks, so the two must change together. Widgets refer to each other
// by object path, and the test compares the resolved pointers with what GameObject::Find returns
// before it clicks on the result.
constexpr const char* kScene = R"(
objects:
  - name: EventSystem
    components:
      - type: EventSystem
  - name: Canvas
    components:
      - type: RectTransform
      - type: Canvas
        matchWidthOrHeight: 1
        sortingOrder: 2
    children:
      - name: StartButton
        components:
          - type: RectTransform
            anchorMin: [0.5, 0]
            anchorMax: [0.5, 0]
            pivot: [0.5, 0]
            anchoredPosition: [0, 200]
            sizeDelta: [480, 150]
          - type: Image
            sprite: UI/Common/ButtonGreen
            imageType: Sliced
          - type: Button
            targetGraphic: Canvas/StartButton
            colors: {pressedColor: "#808080FF"}
        children:
          - name: Label
            components:
              - type: RectTransform
                anchorMin: [0, 0]
                anchorMax: [1, 1]
                sizeDelta: [0, 0]
              - type: Text
                text: 开始 Start
                fontSize: 56
                alignment: MiddleCenter
                color: "#FFFFFF"
      - name: Sound
        components:
          - type: RectTransform
            anchoredPosition: [0, 300]
            sizeDelta: [96, 96]
          - type: Image
            sprite: Common/CheckBox
          - type: Toggle
            isOn: false
            graphic: Canvas/Sound/Check
        children:
          - name: Check
            components:
              - type: RectTransform
              - type: Image
                sprite: Common/Checkmark
                raycastTarget: false
)";

class UiScene : public UiFixture {};

TEST_F(UiScene, WidgetsLoadFromASceneFileAndWork) {
  const test_support::TempDir dir("br_ui_scene");
  const auto file = dir.Write("GameUI.yaml", kScene);
  // The scene has to exist before the parsed objects can be built into it, and it is marked as
  // loaded once they are all there.
  Scene& scene = rt.CreateScene("GameUI");
  SceneFile::BuildScene(SceneFile::Parse(file.string()), file.string(), scene);
  rt.MarkSceneLoaded(scene);

  GameObject* start = GameObject::Find("Canvas/StartButton");
  ASSERT_NE(start, nullptr);
  Button* button = start->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  // The file gives just an object path; the reference ends up at the Image component on that
  // object, here the button's own.
  EXPECT_EQ(button->targetGraphic.get(), start->GetComponent<Image>());
  // Hex 80 is 128 of 255, about 0.502, so an expected value of 0.5 would not match.
  EXPECT_EQ(button->colors.pressedColor, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  EXPECT_EQ(start->GetComponent<Image>()->imageType, Image::Type::Sliced);
  Text* label = GameObject::Find("Canvas/StartButton/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "开始 Start");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  Toggle* sound = GameObject::Find("Canvas/Sound")->GetComponent<Toggle>();
  EXPECT_FALSE(sound->isOn());
  // The toggle names Check before the file has described it, so a path may point forward to an
  // object that comes later.
  EXPECT_EQ(sound->graphic.get(), GameObject::Find("Canvas/Sound/Check")->GetComponent<Image>());
  EXPECT_EQ(EventSystem::current(), GameObject::Find("EventSystem")->GetComponent<EventSystem>());

  // Match height on a 1080 x 1920 screen: scale 1. The button sits 200 units above the bottom.
  ExpectRect(start->GetComponent<RectTransform>()->screenRect(), 300, 200, 480, 150);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  rt.Frame();
  Click({540, 275});
  // Sound is anchored at the screen's centre, 300 units up. Its one click flips the toggle from
  // off to on and must leave the button's count at 1.
  Click({540, 960 + 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sound->isOn());
}

}  // namespace
}  // namespace ui_test

#include "game/ui/UIDebugLayer.h"

#include "engine/core/ComponentRegistry.h"

BR_REGISTER_COMPONENT(UIDebugLayer);

#ifndef BR_DEVELOPMENT

bool UIDebugLayer::Available() { return false; }
void UIDebugLayer::Awake() {}

#else

#include <yaml-cpp/yaml.h>

#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneFile.h"

namespace {

// The layout, in scene-file form. It lives here rather than in the scene file so that a release
// build, which has none of these components, loads the same GameUI scene. Paths start at "Debug".
// Canvas units of the 1080 x 1920 reference; the button objects keep the names input scripts click.
constexpr const char* kLayout = R"yaml(
name: Debug
components:
  - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
children:
  # Before play: the debug button and the panel it opens.
  - name: DebugScreen
    components:
      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
      - type: UIDebug
        m_uiRoot: Debug/DebugScreen/Root
        m_debugPanel: Debug/DebugScreen/Root/DebugPanel
        m_debugBtn: Debug/DebugScreen/Root/DebugButton
    children:
      - name: Root
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
        children:
          - name: DebugButton
            components:
              - {type: RectTransform, anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [30, -150], sizeDelta: [220, 100]}
              - {type: Image, sprite: UI/Common/ButtonGrey, imageType: Sliced}
              - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugButton}
            children:
              - name: Label
                components:
                  - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                  - {type: Text, text: "调试 Debug", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
          - name: DebugPanel
            components:
              - {type: RectTransform, anchoredPosition: [0, 60], sizeDelta: [960, 1080]}
              - {type: Image, sprite: UI/Common/PanelBackground, imageType: Sliced, color: "#303848F0"}
              - type: UIDebugPlaying
                m_winBtn: Debug/DebugScreen/Root/DebugPanel/DebugWinButton
                m_loseBtn: Debug/DebugScreen/Root/DebugPanel/DebugLoseButton
                m_addCoinBtn: Debug/DebugScreen/Root/DebugPanel/DebugAddCoinButton
                m_showInfoTog: Debug/DebugScreen/Root/DebugPanel/FpsToggle
                m_screenScaleTog: Debug/DebugScreen/Root/DebugPanel/ScreenToggle
                m_joystickTog: Debug/DebugScreen/Root/DebugPanel/JoystickToggle
                m_screenW: 4
                m_screenH: 5
              - type: UIDebugLevel
                m_levelParent: Debug/DebugScreen/Root/DebugPanel/LevelList
                m_levelItem: Debug/DebugScreen/Root/DebugPanel/LevelItem
                m_curLevelName: Debug/DebugScreen/Root/DebugPanel/CurLevel
              - type: UIDebugExtend
                m_logBtn: Debug/DebugScreen/Root/DebugPanel/DebugLogButton
            children:
              - name: CurLevel
                components:
                  - {type: RectTransform, anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], anchoredPosition: [0, -30], sizeDelta: [-60, 80]}
                  - {type: Text, text: "", fontSize: 48, alignment: MiddleCenter, color: "#FFE066", raycastTarget: false}
              - name: LevelTitle
                components:
                  - {type: RectTransform, anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [40, -130], sizeDelta: [420, 60]}
                  - {type: Text, text: "关卡 Levels", fontSize: 36, alignment: MiddleLeft, color: "#FFFFFF", raycastTarget: false}
              # The entries are made from LevelItem under LevelList, top down.
              - name: LevelList
                components:
                  - {type: RectTransform, anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [40, -200], sizeDelta: [420, 820]}
              - name: LevelItem
                active: false
                components:
                  - {type: RectTransform, anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [0, 0], sizeDelta: [420, 100]}
                  - {type: Image, sprite: UI/Common/ButtonBlue, imageType: Sliced}
                  - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugPanel/LevelItem}
                  - {type: UIDebugLevelItem, m_btn: Debug/DebugScreen/Root/DebugPanel/LevelItem, m_txt: Debug/DebugScreen/Root/DebugPanel/LevelItem/Label}
                children:
                  - name: Label
                    components:
                      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                      - {type: Text, text: "", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
              - name: DebugWinButton
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -200], sizeDelta: [400, 100]}
                  - {type: Image, sprite: UI/Common/ButtonGreen, imageType: Sliced}
                  - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugPanel/DebugWinButton}
                children:
                  - name: Label
                    components:
                      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                      - {type: Text, text: "胜利 Win", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
              - name: DebugLoseButton
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -320], sizeDelta: [400, 100]}
                  - {type: Image, sprite: UI/Common/ButtonRed, imageType: Sliced}
                  - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugPanel/DebugLoseButton}
                children:
                  - name: Label
                    components:
                      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                      - {type: Text, text: "失败 Lose", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
              - name: DebugAddCoinButton
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -440], sizeDelta: [400, 100]}
                  - {type: Image, sprite: UI/Common/ButtonBlue, imageType: Sliced}
                  - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugPanel/DebugAddCoinButton}
                children:
                  - name: Label
                    components:
                      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                      - {type: Text, text: "金币 +1000", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
              - name: FpsToggle
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -580], sizeDelta: [400, 90]}
                  - {type: Image, color: "#00000000"}
                  - {type: Toggle, isOn: false, graphic: Debug/DebugScreen/Root/DebugPanel/FpsToggle/Box/Check}
                children: &toggleParts
                  - name: Box
                    components:
                      - {type: RectTransform, anchorMin: [0, 0.5], anchorMax: [0, 0.5], pivot: [0, 0.5], anchoredPosition: [0, 0], sizeDelta: [72, 72]}
                      - {type: Image, sprite: UI/Common/CheckBox, imageType: Sliced, raycastTarget: false}
                    children:
                      - name: Check
                        components:
                          - {type: RectTransform, sizeDelta: [60, 60]}
                          - {type: Image, sprite: UI/Common/Checkmark, raycastTarget: false}
              - name: FpsLabel
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -580], sizeDelta: [310, 90]}
                  - {type: Text, text: "帧率 FPS", fontSize: 38, alignment: MiddleLeft, color: "#FFFFFF", raycastTarget: false}
              - name: ScreenToggle
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -690], sizeDelta: [400, 90]}
                  - {type: Image, color: "#00000000"}
                  - {type: Toggle, isOn: false, graphic: Debug/DebugScreen/Root/DebugPanel/ScreenToggle/Box/Check}
                children: *toggleParts
              - name: ScreenLabel
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -690], sizeDelta: [310, 90]}
                  - {type: Text, text: "屏幕 4:5", fontSize: 38, alignment: MiddleLeft, color: "#FFFFFF", raycastTarget: false}
              - name: JoystickToggle
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -800], sizeDelta: [400, 90]}
                  - {type: Image, color: "#00000000"}
                  - {type: Toggle, isOn: false, graphic: Debug/DebugScreen/Root/DebugPanel/JoystickToggle/Box/Check}
                children: *toggleParts
              - name: JoystickLabel
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -800], sizeDelta: [310, 90]}
                  - {type: Text, text: "摇杆 Joystick", fontSize: 38, alignment: MiddleLeft, color: "#FFFFFF", raycastTarget: false}
              - name: DebugLogButton
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], anchoredPosition: [-40, -930], sizeDelta: [400, 100]}
                  - {type: Image, sprite: UI/Common/ButtonGrey, imageType: Sliced}
                  - {type: Button, targetGraphic: Debug/DebugScreen/Root/DebugPanel/DebugLogButton}
                children:
                  - name: Label
                    components:
                      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
                      - {type: Text, text: "日志 Log", fontSize: 40, alignment: MiddleCenter, color: "#FFFFFF", raycastTarget: false}
  # The frame-rate display, switched from the panel; it stays over the game in every state.
  - name: DebugInfo
    components:
      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
      - {type: UIDebugInfo, m_uiRoot: Debug/DebugInfo/Root, m_fpsTxt: Debug/DebugInfo/Root/FpsText}
    children:
      - name: Root
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
        children:
          - name: FpsText
            components:
              - {type: RectTransform, anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [30, -260], sizeDelta: [300, 80]}
              - {type: Text, text: "", fontSize: 44, alignment: MiddleLeft, color: "#7CFF7C", raycastTarget: false}
  # The on-screen joystick: ring and handle placed by the joystick over the whole canvas (anchored
  # at its bottom-left corner, where the canvas's own coordinates start); shown
  # only during a press. Nothing of it takes presses. Off until the panel's switch turns it on, so
  # that block drags do not show a ring.
  - name: JoyStick
    active: false
    components:
      - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
      - {type: JoyStick, background: Debug/JoyStick/Background, handle: Debug/JoyStick/Handle, radius: 100, spring: false, joyType: Follow}
    children:
      - name: Background
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [540, 400], sizeDelta: [300, 300]}
          - {type: Image, sprite: UI/Common/Knob, color: "#FFFFFF66", raycastTarget: false}
      - name: Handle
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [540, 400], sizeDelta: [140, 140]}
          - {type: Image, sprite: UI/Common/Knob, color: "#FFFFFFCC", raycastTarget: false}
)yaml";

}  // namespace

bool UIDebugLayer::Available() { return true; }

void UIDebugLayer::Awake() {
  engine::Runtime& rt = engine::Runtime::Current();
  const size_t staged = rt.stagingScene().GetRootGameObjects().size();
  try {
    std::vector<engine::PendingRef> refs;
    engine::GameObject& built =
        engine::SceneFile::BuildObject(YAML::Load(kLayout), "<debug layer>", rt.stagingScene(), nullptr, refs);
    engine::SceneFile::ResolveRefs(refs, {&built});
    built.transform().SetParent(&transform(), false);
    // Wakes the layer now if the scene is live (a no-op for what the scene's own waking reaches).
    rt.OnHierarchyActivated(built);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[Tovka] debug layer not built: ") + e.what());
    auto roots = rt.stagingScene().GetRootGameObjects();
    for (size_t i = roots.size(); i > staged; --i) rt.DestroyNow(*roots[i - 1]);
  }
}

#endif

/*
 * Switches a panel's content on and off and filters its button presses. A press passes through the
 * listener made by Connect, then AcceptPress, then the optional lock, and only then reaches the
 * action; the next Show with a root clears the lock.
 */
#include "game/ui/UIBasePanel.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/level/SceneChangeController.h"
#include "game/logging/Debugger.h"

void UIBasePanel::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_uiRoot", m_uiRoot);
}

void UIBasePanel::Awake() {
  if (engine::GameObject* root = m_uiRoot.get()) root->SetActive(false);
}

bool UIBasePanel::IsShow() const {
  const engine::GameObject* root = m_uiRoot.get();
  return root && root->activeSelf();
}

bool UIBasePanel::Show(IEvent& evt) {
  if (engine::GameObject* root = m_uiRoot.get()) {
    root->SetActive(true);
    m_locked = false;
  } else {
    Tov::Debugger::LogWarning("[Tovka] ui root is null!");
  }
  // Runs even when the root is missing, so overrides cannot assume that the content is visible.
  OnShowed(evt);
  return true;
}

bool UIBasePanel::Hide(IEvent& evt) {
  if (engine::GameObject* root = m_uiRoot.get())
    root->SetActive(false);
  else
    Tov::Debugger::LogWarning("[UIBase] ui root is null!");
  OnHided(evt);
  return true;
}

bool UIBasePanel::AcceptPress(const char* what) const {
  if (!IsShow()) {
    Tov::Debugger::Log("[Tovka] {0}: 界面未显示, 忽略点击", what);
    return false;
  }
  if (m_locked) {
    Tov::Debugger::Log("[Tovka] {0}: 正在切换, 忽略点击", what);
    return false;
  }
  return true;
}

void UIBasePanel::Connect(const engine::Ref<engine::Button>& button, std::function<void()> action, bool locks) {
  engine::Button* b = button.get();
  if (!b) return;
  // The listener holds a Ref instead of a bare pointer, so a press after the panel is gone is
  // dropped.
  engine::Ref<UIBasePanel> self(this);
  const std::string what = b->gameObject().name();
  b->onClick.AddListener(gameObject(), [self, what, action = std::move(action), locks] {
    UIBasePanel* panel = self.get();
    if (!panel || !panel->AcceptPress(what.c_str())) return;
    // Locks before the action runs: an action that shows this panel again at once clears the lock
    // through Show, whereas locking afterwards would leave a visible panel refusing presses.
    if (locks) panel->Lock();
    action();
  });
}

bool UIBasePanel::SceneChangeRunning(const char* what) {
  const SceneChangeController* change = SceneChangeController::TryInstance();
  // No controller instance counts as no scene change running.
  if (!change || !change->IsChanging()) return false;
  Tov::Debugger::Log("[Tovka] {0}: 场景切换中, 忽略点击", what);
  return true;
}

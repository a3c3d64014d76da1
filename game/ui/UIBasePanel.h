// UIBasePanel: a screen that follows the game state. Its content (m_uiRoot) is switched off when the
// panel is created and on/off by Show/Hide, which the panels register as event-manager handlers tied
// to their own object (dropped when the UI scene is unloaded).
//
// Button guard: a panel's buttons act only while the panel is shown, and a button that starts
// something that takes the panel away (a scene change, a state change) locks the panel until it is
// shown again. So a second tap — in the same frame, or while the scene change that the first tap
// began is still running — does nothing.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class IEvent;

class UIBasePanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_uiRoot;

  // The content's own on/off flag (not whether a parent hides it).
  bool IsShow() const;
  // True from a locking button's press until the panel is shown again.
  bool IsLocked() const { return m_locked; }

  void Awake() override;
  void Describe(engine::FieldVisitor& v) override;

 protected:
  bool Show(IEvent& evt);
  bool Hide(IEvent& evt);
  virtual void OnShowed(IEvent& evt) { (void)evt; }
  virtual void OnHided(IEvent& evt) { (void)evt; }

  // Adds `action` as a click listener of `button` (tied to this panel's object) behind the guard.
  // With `locks`, an accepted press locks the panel.
  void Connect(const engine::Ref<engine::Button>& button, std::function<void()> action, bool locks);
  // Whether a press may act now (the panel is shown and not locked); logs the refusals.
  virtual bool AcceptPress(const char* what) const;
  void Lock() { m_locked = true; }
  // True (logged for `what`) while a scene change runs: the level buttons refuse presses then.
  static bool SceneChangeRunning(const char* what);

 private:
  bool m_locked = false;
};

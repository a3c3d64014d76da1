/*
 * Fills in the level name on Awake and runs a count-down on request, driven by a timer bound to
 * this component. The timer's update writes the number and its completion hides the display again.
 */
#include "game/ui/MainUI.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/events/EventCenter.h"
#include "game/level/GameLevelManager.h"
#include "game/time/TimerExtensions.h"

BR_REGISTER_COMPONENT(MainUI);

void MainUI::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("countDownGo", countDownGo);
  v("text_CountDown", text_CountDown);
  v("text_Level", text_Level);
}

void MainUI::Awake() {
  // Nothing in the game dispatches "CountDown" at present; it is there for whoever needs it.
  Utility::EventCenter::Register<float>("CountDown", Utility::EventHandle<float>::Bind(this, &MainUI::CountDown));
  if (engine::Text* level = text_Level.get()) level->text = GameLevelManager::Instance().GetCurLevelName();
  if (engine::GameObject* go = countDownGo.get()) go->SetActive(false);
}

// The handle registered in Awake is bound to this object, so the registration must not outlive it.
void MainUI::OnDestroy() { Utility::EventCenter::UnRegister("CountDown"); }

void MainUI::CountDown(float time) {
  if (time <= 0.5f) return;
  // The extra second makes truncation show the seconds still to run: for time 3, total is 4 and
  // the timer lasts 3 s, so 0.5 s elapsed gives 3.5, shown as 3, and 2.5 s gives 1.5, shown as 1.
  const float total = time + 1;
  if (engine::GameObject* go = countDownGo.get()) go->SetActive(true);
  engine::Ref<engine::Text> label = text_CountDown;
  engine::Ref<engine::GameObject> display = countDownGo;
  TimerExtensions::StartTimer(
      *this, total - 1,
      [display] {
        if (engine::GameObject* go = display.get()) go->SetActive(false);
      },
      [label, total](float elapsed) {
        if (engine::Text* t = label.get()) t->text = std::to_string(static_cast<int>(total - elapsed));
      });
}

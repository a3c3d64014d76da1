// EventRegister: reactions to the event manager's events, written in the scene instead of in code.
// Each entry names an event key, a delay and a list of scene actions (SceneAction); when the event
// arrives the actions run in list order, at once or `delay` seconds of scaled game time later.
//
//   - type: EventRegister
//     registerDatas:
//       - registerType: Game_Win
//         delay: 2
//         gameEvent:
//           - {target: Ui/WinBanner, action: SetActive, value: true}
//
// The listeners are registered when the component wakes (Awake), one per entry in list order, tied to
// the component's own object: they end with it, as does a pending delayed reaction. An action that
// cannot run logs why and the others still run. See docs/game/events.md.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "game/events/EEventType.h"
#include "game/events/SceneAction.h"

class IEvent;

class EventRegister : public engine::Component {
 public:
  struct RegisterData {
    EEventType registerType = EEventType::Debug_Info;
    // Seconds after the event; 0 or less: within its delivery.
    float delay = 0;
    // May be empty: the entry then reacts by doing nothing.
    std::vector<SceneAction> gameEvent;

    void Describe(engine::FieldVisitor& v) {
      v("registerType", registerType);
      v("delay", delay);
      v("gameEvent", gameEvent);
    }
  };

  std::vector<RegisterData> registerDatas;

  void Awake() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  bool OnEvent(size_t entry);
  void Invoke(size_t entry);
};

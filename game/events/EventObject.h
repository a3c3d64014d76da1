// EventObject: a base for scene components that react to the four game-state events. Before its
// first frame (Start) it registers its four handlers, tied to its own object, for Game_Prepare,
// Game_Playing, Game_Win and Game_Lose; a derived class overrides the ones it needs. Each returns a
// bool (the event manager ignores it); by default they do nothing and return true.
//
// A derived class that overrides Start calls EventObject::Start() first.
#pragma once
#include "engine/core/Component.h"
#include "game/events/IEvent.h"

class EventObject : public engine::Component {
 public:
  virtual bool OnGamePrepare(IEvent& e);
  virtual bool OnGamePlaying(IEvent& e);
  virtual bool OnGameWin(IEvent& e);
  virtual bool OnGameLose(IEvent& e);

  void Start() override;
};

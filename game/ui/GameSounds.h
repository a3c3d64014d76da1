// GameSounds: the music of the game and the sounds of a level's end, as the UI scene sets them.
// The music loop starts with the scene and goes on across levels (asking for the music that plays
// changes nothing); Game_Win and Game_Lose play their sounds.
#pragma once
#include <string>

#include "game/events/EventObject.h"

class GameSounds final : public EventObject {
 public:
  const char* TypeName() const override { return "GameSounds"; }

  std::string music;
  std::string winSound;
  std::string loseSound;

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  bool OnGameWin(IEvent& e) override;
  bool OnGameLose(IEvent& e) override;
};

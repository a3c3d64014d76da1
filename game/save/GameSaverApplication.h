// Saves the player record when the app goes to the background and when it quits; saving is
// synchronous, so both files are on disk before the notification returns.
#pragma once
#include "engine/core/Component.h"

class GameSaverApplication : public engine::Component {
 public:
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
};

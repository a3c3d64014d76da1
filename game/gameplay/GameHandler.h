// GameHandler: the level's static registry. The finger, the grid renderer and the destination
// register themselves when enabled (the last one wins, nothing clears them); protagonists add
// themselves before their first frame and leave when destroyed. Win() and Lose() end a level:
// the finger is disabled at once and the game state changes one second later, unless the level
// (its finger's object) is gone by then.
#pragma once
#include <vector>

#include "engine/core/Ref.h"

class Finger;
class GridRenderer;
class Destination;
class Protagonist;

class GameHandler {
 public:
  GameHandler() = delete;

  static inline engine::Ref<::Finger> Finger;
  static inline engine::Ref<::GridRenderer> GridRenderer;
  static inline engine::Ref<::Destination> Destination;
  // In registration order.
  static std::vector<engine::Ref<Protagonist>>& Protagonists();

  static void Win();
  static void Lose();

  // Test-only: forgets every registration (a new runtime per test).
  static void ResetForTests();
};

// WinEffect: a celebration where the rescue happens. On Game_Win it makes a copy of `effect` (a
// prefab that cleans up after itself, Confetti) at its object's position + `offset`. It is only
// seen: nothing of the level reads it.
#pragma once
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "game/events/EventObject.h"

class WinEffect final : public EventObject {
 public:
  const char* TypeName() const override { return "WinEffect"; }

  engine::PrefabRef effect;
  engine::Vector3 offset;

  void Describe(engine::FieldVisitor& v) override;
  bool OnGameWin(IEvent& e) override;
};

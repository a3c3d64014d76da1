// The Adjust client's own scene component: placed in a scene with startManually off, it starts the
// client itself when it wakes, and AdjustSDK then leaves the start to it.
#pragma once
#include "engine/core/Component.h"
#include "game/monetization/AdjustClient.h"

class AdjustAutoStart : public engine::Component {
 public:
  bool startManually = true;

  void Awake() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  AdjustClient m_client;
};

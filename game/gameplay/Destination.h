// Destination: the level's goal marker. Only its world position matters: the protagonists walk
// to it and the rescue helicopter's offsets are measured from it. It registers itself as
// GameHandler::Destination whenever it is enabled.
#pragma once
#include "engine/core/Component.h"

class Destination : public engine::Component {
 public:
  void OnEnable() override;
};

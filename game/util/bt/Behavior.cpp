/*
 * Runs one step of a node and calls its start and end hooks as the status requires.
 */
#include "game/util/bt/Behavior.h"

namespace AI::BT {

Status Behavior::Tick() {
  if (status != Status::Running) OnInitialize();
  status = Update();
  if (status != Status::Running) OnTerminate(status);
  return status;
}

void Behavior::Abort() {
  // The hook runs before the status changes, so it can still see whether the node was running.
  OnTerminate(Status::Aborted);
  status = Status::Aborted;
}

}  // namespace AI::BT

/*
 * Folds the child's four possible results into two, never Running.
 */
#include "game/util/bt/Inverter.h"

namespace AI::BT {

Status Inverter::Update() { return child->Update() == Status::Success ? Status::Failure : Status::Success; }

}  // namespace AI::BT

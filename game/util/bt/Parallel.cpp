/*
 * Ticks children in list order, notes in `finishedThisRun` which have ended, and turns their
 * statuses into one result under two policies.
 */
#include "game/util/bt/Parallel.h"

namespace AI::BT {

Parallel::Parallel(Policy forSuccess, Policy forFailure, std::unique_ptr<Behavior> behavior, Behaviors behaviors)
    : Composite(std::move(behavior), std::move(behaviors)), successPolicy(forSuccess), failurePolicy(forFailure) {}

Parallel::Parallel(Policy forSuccess, Policy forFailure) : successPolicy(forSuccess), failurePolicy(forFailure) {}

void Parallel::OnInitialize() { finishedThisRun.assign(children.size(), false); }

Status Parallel::Update() {
  // Derived nodes add children after construction, and Update() may come without a tick first.
  finishedThisRun.resize(children.size(), false);
  std::size_t successes = 0;
  std::size_t failures = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Behavior& child = *children[i];
    if (!finishedThisRun[i] || !child.IsTerminated()) {
      child.Tick();
      finishedThisRun[i] = child.IsTerminated();
    }
    if (child.GetStatus() == Status::Failure) {
      // Returning here leaves later children unticked in this pass: under Or / Or, a first child's
      // Failure hides a second child's Success.
      if (failurePolicy == Policy::Or) return Status::Failure;
      ++failures;
    }
    if (child.GetStatus() == Status::Success) {
      if (successPolicy == Policy::Or) return Status::Success;
      ++successes;
    }
  }
  // With And / And, one Failure and one Success match neither count and give Running. Without
  // children both counts equal 0, so And for failure gives Failure.
  if (failurePolicy == Policy::And && failures == children.size()) return Status::Failure;
  if (successPolicy == Policy::And && successes == children.size()) return Status::Success;
  return Status::Running;
}

void Parallel::OnTerminate(Status /*status*/) {
  for (auto& child : children) {
    if (child->IsRunning()) child->Abort();
  }
}

}  // namespace AI::BT

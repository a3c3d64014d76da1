// Parallel: ticks all its children in one pass and decides by counting their results. Or: one
// child with that result decides at once; And: every child must have that result. Failure is
// decided before success when a pass ends. Terminating the parallel aborts its running children.
//
// A child that finished (Success or Failure) earlier in the current run of the parallel keeps its
// result and is not ticked again until the parallel starts a new run; an aborted child is ticked
// again. A run starts when a tick finds the parallel fresh, so a parallel that finished, or one
// whose children are new (and read Failure), ticks every child on its next tick.
#pragma once
#include <vector>

#include "game/util/bt/Composite.h"

namespace AI::BT {

class Parallel : public Composite {
 public:
  enum class Policy : int {
    Or = 0,
    And = 1,
  };

  Parallel(Policy forSuccess, Policy forFailure, std::unique_ptr<Behavior> behavior, Behaviors behaviors = {});

  void OnInitialize() override;
  Status Update() override;
  void OnTerminate(Status status) override;

 protected:
  // For derived nodes that add their own children.
  Parallel(Policy forSuccess, Policy forFailure);

  Policy successPolicy;
  Policy failurePolicy;

 private:
  // Which children finished during the current run; cleared when a run starts.
  std::vector<bool> finishedThisRun;
};

}  // namespace AI::BT

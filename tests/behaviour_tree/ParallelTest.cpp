// Parallel and monitor: the policies, which children a pass ticks, what terminating aborts, and
// that a parallel or monitor that finished runs its children again.
#include <gtest/gtest.h>

#include "tests/behaviour_tree/TreeCase.h"

namespace bt_test {
namespace {

using AI::BT::Monitor;
// Checks when a parallel's two policies end it, which children each pass still ticks, and how a
// monitor ties an action to its condition. Rows go through RunCase, so the trace shows both the
// order of child calls and the aborts sent once a result is reached. Several rows tick again after
// a finish, to show that no child result from the finished run leaks into the next.
constexpr Status S = Status::Success, F = Status::Failure, R = Status::Running;

// The order of the arguments matters: the condition comes first and is only updated, never
// initialised, so it appears as a bare c, while the action is ticked with its whole lifecycle (+x
// x -x:S).
std::unique_ptr<Behavior> Mon(std::unique_ptr<Behavior> condition, std::unique_ptr<Behavior> action) {
  return std::make_unique<Monitor>(std::move(condition), std::move(action));
}

class Parallels : public testing::TestWithParam<TreeCase> {};
TEST_P(Parallels, Behave) { RunCase(GetParam()); }

// Children are visited in order and a decisive result ends the pass: with a running and b failing
// under Or, c is never ticked, a is aborted and c keeps its initial Failure. A finished child is
// skipped for the rest of the run, so under And/And one success and one failure satisfy neither
// policy and the next tick has an empty trace. An aborted child is not finished: b with script
// "RRS" runs, is aborted, starts again with its second R and succeeds on the third update. When a
// monitor's action ends, its condition is aborted; when the condition stops succeeding, the action
// is.
INSTANTIATE_TEST_SUITE_P(
    Table, Parallels,
    testing::Values(TreeCase{"OrSuccessDecidesBeforeLaterChildWouldFail",
                             [](Trace& t) { return Par(P::Or, P::Or, L(t, "a", "S"), L(t, "b", "F")); },
                             {Tick(S, "+a a -a:S")}},
                    TreeCase{"OrFailureDecidesAndAbortsRunningChildren",
                             [](Trace& t) { return Par(P::Or, P::Or, L(t, "a", "R"), L(t, "b", "F"), L(t, "c", "R")); },
                             {Tick(F, "+a a +b b -b:F -a:A")},
                             "a=A b=F c=F"},
                    TreeCase{"AndSuccessWaitsAndDoesNotTickFinishedChildAgain",
                             [](Trace& t) { return Par(P::And, P::Or, L(t, "a", "S"), L(t, "b", "RS")); },
                             {Tick(R, "+a a -a:S +b b"), Tick(S, "b -b:S")}},
                    TreeCase{"AndFailureNeedsEveryChildToFail",
                             [](Trace& t) { return Par(P::Or, P::And, L(t, "a", "F"), L(t, "b", "RF")); },
                             {Tick(R, "+a a -a:F +b b"), Tick(F, "b -b:F")}},
                    TreeCase{"AndFailureIsDecidedBeforeAndSuccess",
                             [](Trace& t) { return Par(P::And, P::And, L(t, "a", "F"), L(t, "b", "F")); },
                             {Tick(F, "+a a -a:F +b b -b:F")}},
                    TreeCase{"AndAndWithMixedResultsKeepsRunningWithoutTicking",
                             [](Trace& t) { return Par(P::And, P::And, L(t, "a", "S"), L(t, "b", "F")); },
                             {Tick(R, "+a a -a:S +b b -b:F"), Tick(R, "")}},
                    TreeCase{"FinishedParallelRunsEveryChildAgain",
                             [](Trace& t) { return Par(P::And, P::And, L(t, "a", "S"), L(t, "b", "RS")); },
                             {Tick(R, "+a a -a:S +b b"), Tick(S, "b -b:S"), Tick(S, "+a a -a:S +b b -b:S")}},
                    TreeCase{"OrFailureDoesNotStickToTheNextRun",
                             [](Trace& t) { return Par(P::Or, P::Or, L(t, "a", "FS")); },
                             {Tick(F, "+a a -a:F"), Tick(S, "+a a -a:S")}},
                    TreeCase{
                        "AbortedChildIsTickedAgain",
                        [](Trace& t) { return Par(P::And, P::Or, L(t, "a", "RS"), L(t, "b", "RRS")); },
                        {Tick(R, "+a a +b b"), AbortLeaf("b", R, "-b:A"), Tick(R, "a -a:S +b b"), Tick(S, "b -b:S")}},
                    // Terminating with Aborted aborts the running children, then aborting the composite aborts
                    // all of them: a running child hears Aborted twice.
                    TreeCase{"AbortingParallelAbortsRunningChildrenThenAllChildren",
                             [](Trace& t) { return Par(P::And, P::And, L(t, "a", "R"), L(t, "b", "S")); },
                             {Tick(R, "+a a +b b -b:S"), AbortRoot("-a:A -a:A -b:A"), Tick(R, "+a a +b b -b:S")}},
                    // Monitor
                    TreeCase{"MonitorRunsActionWhileConditionHolds",
                             [](Trace& t) { return Mon(L(t, "c", "S"), L(t, "x", "RS")); },
                             {Tick(R, "c +x x"), Tick(S, "c x -x:S -c:A")}},
                    TreeCase{"MonitorFailsWhenConditionStopsSucceeding",
                             [](Trace& t) { return Mon(L(t, "c", "SR"), L(t, "x", "R")); },
                             {Tick(R, "c +x x"), Tick(F, "c -x:A")},
                             "c=F x=A"},
                    TreeCase{"MonitorEndsWithActionFailure",
                             [](Trace& t) { return Mon(L(t, "c", "S"), L(t, "x", "F")); },
                             {Tick(F, "c +x x -x:F -c:A")}},
                    TreeCase{"FinishedMonitorRunsItsActionAgain",
                             [](Trace& t) { return Mon(L(t, "c", "S"), L(t, "x", "S")); },
                             {Tick(S, "c +x x -x:S -c:A"), Tick(S, "c +x x -x:S -c:A")}},
                    TreeCase{"FailedMonitorChecksItsConditionAgain",
                             [](Trace& t) { return Mon(L(t, "c", "FS"), L(t, "x", "S")); },
                             {Tick(F, "c"), Tick(S, "c +x x -x:S -c:A")}}),
    CaseName);

}  // namespace
}  // namespace bt_test

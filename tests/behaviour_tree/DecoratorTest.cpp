// Inverter, repeat, retry and until: their results, how often they tick their child, and which of
// them bypass the child's lifecycle.
#include <gtest/gtest.h>

#include "tests/behaviour_tree/TreeCase.h"

namespace bt_test {
namespace {

using AI::BT::ActiveSelector;
using AI::BT::Inverter;
using AI::BT::Repeat;
using AI::BT::Retry;
using AI::BT::Sequence;
using AI::BT::Until;
constexpr Status S = Status::Success, F = Status::Failure, R = Status::Running, A = Status::Aborted;

std::unique_ptr<Behavior> Inv(std::unique_ptr<Behavior> child) { return std::make_unique<Inverter>(std::move(child)); }
std::unique_ptr<Behavior> Rep(std::uint32_t limit, std::unique_ptr<Behavior> child) {
  return std::make_unique<Repeat>(limit, std::move(child));
}
std::unique_ptr<Behavior> Ret(std::uint32_t maxCount, std::unique_ptr<Behavior> child) {
  return std::make_unique<Retry>(maxCount, std::move(child));
}
std::unique_ptr<Behavior> Unt(Status result, std::unique_ptr<Behavior> child) {
  return std::make_unique<Until>(result, std::move(child));
}

class Decorators : public testing::TestWithParam<TreeCase> {};
TEST_P(Decorators, Behave) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, Decorators,
    testing::Values(
        // Inverter: the child's update only, so no +x / -x and the child's status stays as it was.
        TreeCase{"InverterTurnsSuccessIntoFailure", [](Trace& t) { return Inv(L(t, "a", "S")); }, {Tick(F, "a")}},
        TreeCase{"InverterTurnsFailureIntoSuccess", [](Trace& t) { return Inv(L(t, "a", "F")); }, {Tick(S, "a")}},
        TreeCase{"InverterTurnsRunningIntoSuccessLeavingChildStatusAlone",
                 [](Trace& t) { return Inv(L(t, "a", "R")); },
                 {Tick(S, "a"), Tick(S, "a")},
                 "a=F"},
        TreeCase{"InverterTurnsAbortedIntoSuccess", [](Trace& t) { return Inv(L(t, "a", "A")); }, {Tick(S, "a")}},
        // Updated without initialisation, a sequence starts at its first child and, once through,
        // re-runs its last child instead of stepping past the end.
        TreeCase{"InverterOverSequenceNeverInitialised",
                 [](Trace& t) { return Inv(Make<Sequence>(L(t, "a", "S"), L(t, "b", "S"))); },
                 {Tick(F, "+a a -a:S +b b -b:S"), Tick(F, "+b b -b:S")}},
        // Without initialisation between updates an active selector that failed through all its
        // children aborts nothing on the next update.
        TreeCase{"InverterOverActiveSelectorAfterFailingThroughAll",
                 [](Trace& t) { return Inv(Make<ActiveSelector>(L(t, "a", "F"), L(t, "b", "F"))); },
                 {Tick(S, "+a a -a:F +b b -b:F -b:A"), Tick(S, "+a a -a:F +b b -b:F")}},
        // Repeat
        TreeCase{"RepeatTicksInstantSuccessLimitTimesInOneTick",
                 [](Trace& t) { return Rep(2, L(t, "a", "S")); },
                 {Tick(S, "+a a -a:S +a a -a:S"), Tick(S, "+a a -a:S +a a -a:S")}},
        TreeCase{"RepeatPassesFailureUp",
                 [](Trace& t) { return Rep(3, L(t, "a", "SF")); },
                 {Tick(F, "+a a -a:S +a a -a:F")}},
        TreeCase{"RepeatPassesRunningUpAndKeepsCount",
                 [](Trace& t) { return Rep(2, L(t, "a", "SRS")); },
                 {Tick(R, "+a a -a:S +a a"), Tick(S, "a -a:S")}},
        TreeCase{"RepeatCountsAbortedRoundsAsDone",
                 [](Trace& t) { return Rep(2, L(t, "a", "A")); },
                 {Tick(S, "+a a -a:A +a a -a:A")}},
        // Retry
        TreeCase{"RetryWithNoAttemptsFailsOnFirstFailure",
                 [](Trace& t) { return Ret(0, L(t, "a", "F")); },
                 {Tick(F, "+a a -a:F")}},
        TreeCase{"RetryOfThreeFailsOnFourthFailureInARowThenStartsOver",
                 [](Trace& t) { return Ret(3, L(t, "a", "F")); },
                 {Tick(R, "+a a -a:F"), Tick(R, "+a a -a:F"), Tick(R, "+a a -a:F"), Tick(F, "+a a -a:F"),
                  Tick(R, "+a a -a:F")}},
        TreeCase{"RetrySuccessStartsTheCountOver",
                 [](Trace& t) { return Ret(1, L(t, "a", "FSFF")); },
                 {Tick(R, "+a a -a:F"), Tick(S, "+a a -a:S"), Tick(R, "+a a -a:F"), Tick(F, "+a a -a:F")}},
        TreeCase{"RetryPassesRunningUpKeepingTheCount",
                 [](Trace& t) { return Ret(1, L(t, "a", "FRF")); },
                 {Tick(R, "+a a -a:F"), Tick(R, "+a a"), Tick(F, "a -a:F")}},
        TreeCase{"RetryResetForgetsCountedFailures",
                 [](Trace& t) { return Ret(1, L(t, "a", "F")); },
                 {Tick(R, "+a a -a:F"), ResetRoot(R, "*a"), Tick(R, "+a a -a:F"), Tick(F, "+a a -a:F")}},
        // Until: the child is ticked with its whole lifecycle.
        TreeCase{"UntilSuccessWaitsThroughFailures",
                 [](Trace& t) { return Unt(S, L(t, "a", "FFS")); },
                 {Tick(R, "+a a -a:F"), Tick(R, "+a a -a:F"), Tick(S, "+a a -a:S")}},
        TreeCase{"UntilFailureWaitsThroughRunning",
                 [](Trace& t) { return Unt(F, L(t, "a", "RF")); },
                 {Tick(R, "+a a"), Tick(S, "a -a:F")}},
        TreeCase{"UntilAbortedMatchesAbortedChild",
                 [](Trace& t) { return Unt(A, L(t, "a", "SA")); },
                 {Tick(R, "+a a -a:S"), Tick(S, "+a a -a:A")}}),
    CaseName);

}  // namespace
}  // namespace bt_test

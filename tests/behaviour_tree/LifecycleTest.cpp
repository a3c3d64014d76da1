// The tick protocol every node shares, aborting and resetting subtrees, and the trees that
// construction refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/behaviour_tree/TreeCase.h"

namespace bt_test {
namespace {

using namespace AI::BT;
// Pins down what all nodes share: when a tick initialises and terminates, how far abort and reset
// travel, which status numbers are fixed, and which constructor arguments throw. The first table
// runs through RunCase like the other tree tests, while the refusal table only constructs nodes
// and never ticks them. The remaining tests work on a leaf or a constructor directly, because they
// check status queries and an exception's message, which a TreeCase step cannot express.
constexpr Status S = Status::Success, R = Status::Running;

class Lifecycle : public testing::TestWithParam<TreeCase> {};
TEST_P(Lifecycle, Behaves) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    testing::Values(TreeCase{"TickInitialisesFreshNodeAndTerminatesFinishedOne",
                             [](Trace& t) { return L(t, "a", "RRS"); },
                             {Tick(R, "+a a"), Tick(R, "a"), Tick(S, "a -a:S"), Tick(S, "+a a -a:S")}},
                    TreeCase{"AbortTerminatesRunningNodeAndNextTickInitialisesIt",
                             [](Trace& t) { return L(t, "a", "R"); },
                             {Tick(R, "+a a"), AbortRoot("-a:A"), Tick(R, "+a a")}},
                    TreeCase{"AbortingCompositeAbortsEveryChildAlsoThoseNeverTicked",
                             [](Trace& t) { return Make<Sequence>(L(t, "a", "R"), L(t, "b", "S"), L(t, "c", "S")); },
                             {Tick(R, "+a a"), AbortRoot("-a:A -b:A -c:A")},
                             "a=A b=A c=A"},
                    TreeCase{"AbortingNestedTreeReachesEveryLeaf",
                             [](Trace& t) {
                               // The selector stops at the running a, so b is never ticked, yet
                               // the abort must still reach it through the repeat.
                               return Make<Selector>(Make<Sequence>(L(t, "a", "R")),
                                                     std::make_unique<Repeat>(2, L(t, "b", "S")));
                             },
                             {Tick(R, "+a a"), AbortRoot("-a:A -b:A")},
                             "a=A b=A"},
                    TreeCase{"AbortingDecoratorAbortsItsChild",
                             [](Trace& t) { return std::make_unique<Retry>(1, L(t, "a", "R")); },
                             {Tick(R, "+a a"), AbortRoot("-a:A")},
                             "a=A"},
                    TreeCase{"ResetReachesEveryLeafAndLeavesStatusesAlone",
                             [](Trace& t) {
                               // The inverter calls b's update directly, so the trace has a bare b
                               // and b keeps its initial Failure. The inverted result is Success,
                               // which lets the sequence go on to c.
                               return Make<Sequence>(L(t, "a", "S"), std::make_unique<Inverter>(L(t, "b", "F")),
                                                     std::make_unique<Retry>(1, L(t, "c", "R")));
                             },
                             {Tick(R, "+a a -a:S b +c c"), ResetRoot(R, "*a *b *c")},
                             "a=S b=F c=R"}),
    CaseName);

TEST(BehaviorStatus, NewNodeReadsFailureAndAbortedIsNotTerminated) {
  // The leaf keeps a reference to this trace and writes to it on every tick and abort, so the
  // trace must outlive those calls.
  Trace t;
  auto leaf = L(t, "a", "R");
  // A node that never ran already reads Failure and so counts as terminated; callers cannot tell
  // it from one that ran and failed.
  EXPECT_EQ(leaf->GetStatus(), Status::Failure);
  EXPECT_TRUE(leaf->IsTerminated());
  EXPECT_FALSE(leaf->IsRunning());
  leaf->Tick();
  EXPECT_TRUE(leaf->IsRunning());
  EXPECT_FALSE(leaf->IsTerminated());
  leaf->Abort();
  EXPECT_EQ(leaf->GetStatus(), Status::Aborted);
  // Aborted is a third condition, neither running nor terminated. Code that treats "not running"
  // as "terminated" would get aborted nodes wrong.
  EXPECT_FALSE(leaf->IsTerminated());
  EXPECT_FALSE(leaf->IsRunning());
}

// Inserting or reordering enumerators so that these numbers shift fails here, even if all code
// using the names still compiles.
TEST(BehaviorStatus, KeepsItsNumericValues) {
  EXPECT_EQ(static_cast<int>(Status::Failure), 0);
  EXPECT_EQ(static_cast<int>(Status::Success), 1);
  EXPECT_EQ(static_cast<int>(Status::Running), 2);
  EXPECT_EQ(static_cast<int>(Status::Aborted), 3);
  EXPECT_EQ(static_cast<int>(Parallel::Policy::Or), 0);
  EXPECT_EQ(static_cast<int>(Parallel::Policy::And), 1);
}

// The builder returns nothing because the constructor is expected to throw before there is a node
// to hand back.
struct Refusal {
  std::string name;
  std::function<void(Trace&)> build;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal; without it a failure would print the parameter's raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusedTrees : public testing::TestWithParam<Refusal> {};
TEST_P(RefusedTrees, ThrowInvalidArgument) {
  Trace t;
  // Any other exception type fails as well as none. A leaf passed to the refused node is destroyed
  // during unwinding, so the trace's leaf map must not be read afterwards.
  EXPECT_THROW(GetParam().build(t), std::invalid_argument);
}

// A null first child is refused only when no further child follows, whereas a null among the
// further children is refused even beside a valid first one.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTrees,
    testing::Values(
        Refusal{"EmptySequence", [](Trace&) { Sequence(nullptr); }},
        Refusal{"EmptySelector", [](Trace&) { Selector(nullptr, {}); }},
        Refusal{"EmptyActiveSelector", [](Trace&) { ActiveSelector(nullptr); }},
        Refusal{"MissingFurtherChild", [](Trace& t) { Sequence(L(t, "a", "S"), Children(L(t, "b", "S"), nullptr)); }},
        Refusal{"MissingParallelChild",
                [](Trace&) { Parallel(Parallel::Policy::Or, Parallel::Policy::Or, nullptr, Children(nullptr)); }},
        Refusal{"RepeatLimitZero", [](Trace& t) { Repeat(0, L(t, "a", "S")); }},
        Refusal{"DecoratorWithoutChild", [](Trace&) { Inverter(nullptr); }},
        Refusal{"MonitorWithoutCondition", [](Trace& t) { Monitor(nullptr, L(t, "a", "S")); }},
        Refusal{"MonitorWithoutAction", [](Trace& t) { Monitor(L(t, "a", "S"), nullptr); }},
        Refusal{"UntilRunning", [](Trace& t) { Until(Status::Running, L(t, "a", "S")); }}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(UntilConstruction, RefusesRunningWithItsMessageAndTakesEveryOtherResult) {
  Trace t;
  try {
    Until(Status::Running, L(t, "a", "S"));
    // Reached only if the constructor did not throw; FAIL then returns from the test.
    FAIL() << "Until(Running) was accepted";
  } catch (const std::invalid_argument& error) {
    // Compares the characters; EXPECT_EQ on what() would compare pointers.
    EXPECT_STREQ(error.what(), "Must be success or failure");
  }
  // Together with the case above this covers all four statuses: Running alone is refused.
  for (Status result : {Status::Success, Status::Failure, Status::Aborted}) {
    EXPECT_NO_THROW(Until(result, L(t, "a", "S"))) << ToString(result);
  }
}

}  // namespace
}  // namespace bt_test

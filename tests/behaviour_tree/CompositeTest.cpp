// Sequence, selector and active selector: how results travel up, where a tick resumes, and which
// child an active selector aborts.
#include <gtest/gtest.h>

#include "tests/behaviour_tree/TreeCase.h"

namespace bt_test {
namespace {

using AI::BT::ActiveSelector;
using AI::BT::Selector;
using AI::BT::Sequence;
// Drives each composite with scripted leaves and checks the root's status and the exact order of
// events after every tick. A row's builder makes a tree whose leaves write into the Trace it is
// given; RunCase ticks the root and empties that trace after each step. An extra, missing or
// misplaced child call therefore fails a row even when the returned status is right. The letters
// S, F, R and A mean the same here as in the leaf scripts and in tokens such as -b:A.
constexpr Status S = Status::Success, F = Status::Failure, R = Status::Running, A = Status::Aborted;

// Empty fixture: all state lives in RunCase, so rows share nothing. GoogleTest makes one test per
// row and builds its name with CaseName, so row names must be unique and free of spaces and
// punctuation.
class Composites : public testing::TestWithParam<TreeCase> {};
TEST_P(Composites, Behaves) { RunCase(GetParam()); }

// A leaf's script advances once per update and is not rewound when the leaf starts again, so "FR"
// means failure on the first update and running from then on. In the takeover row a fails and b
// runs; on tick two a runs, so b is aborted (+a a -b:A); on tick three a is still running, hence
// no +a and no second abort. An active selector's first update treats the last child as the
// previous one, which is why b can hear Aborted without ever being ticked. A child that has just
// failed can be aborted too, as -b:F -b:A shows.
INSTANTIATE_TEST_SUITE_P(
    Table, Composites,
    testing::Values(
        // Sequence
        TreeCase{"SequenceOfInstantSuccessesSucceedsInOneTickTickingEachOnce",
                 [](Trace& t) { return Make<Sequence>(L(t, "a", "S"), L(t, "b", "S"), L(t, "c", "S")); },
                 {Tick(S, "+a a -a:S +b b -b:S +c c -c:S")}},
        TreeCase{"SequenceStopsAtFirstFailure",
                 [](Trace& t) { return Make<Sequence>(L(t, "a", "S"), L(t, "b", "F"), L(t, "c", "S")); },
                 {Tick(F, "+a a -a:S +b b -b:F")},
                 "a=S b=F c=F"},
        TreeCase{"SequenceResumesAtRunningChild",
                 [](Trace& t) { return Make<Sequence>(L(t, "a", "S"), L(t, "b", "RS"), L(t, "c", "S")); },
                 {Tick(R, "+a a -a:S +b b"), Tick(S, "b -b:S +c c -c:S")}},
        TreeCase{"SequenceStartsOverFromFirstChildAfterFinishing",
                 [](Trace& t) { return Make<Sequence>(L(t, "a", "S"), L(t, "b", "FS")); },
                 {Tick(F, "+a a -a:S +b b -b:F"), Tick(S, "+a a -a:S +b b -b:S")}},
        TreeCase{"SequencePassesAbortedUp",
                 [](Trace& t) { return Make<Sequence>(L(t, "a", "A"), L(t, "b", "S")); },
                 {Tick(A, "+a a -a:A")}},
        TreeCase{"SequenceWithoutFirstChildTakesFurtherChildrenInOrder",
                 [](Trace& t) { return Make<Sequence>(nullptr, L(t, "b", "S"), L(t, "c", "S")); },
                 {Tick(S, "+b b -b:S +c c -c:S")}},
        // Selector
        TreeCase{"SelectorStopsAtFirstSuccess",
                 [](Trace& t) { return Make<Selector>(L(t, "a", "F"), L(t, "b", "S"), L(t, "c", "S")); },
                 {Tick(S, "+a a -a:F +b b -b:S")}},
        TreeCase{"SelectorFailsWhenAllFail",
                 [](Trace& t) { return Make<Selector>(L(t, "a", "F"), L(t, "b", "F")); },
                 {Tick(F, "+a a -a:F +b b -b:F")}},
        TreeCase{"SelectorResumesRunningChildWithoutInitialisingAgain",
                 [](Trace& t) { return Make<Selector>(L(t, "a", "F"), L(t, "b", "RRS"), L(t, "c", "S")); },
                 {Tick(R, "+a a -a:F +b b"), Tick(R, "b"), Tick(S, "b -b:S")}},
        TreeCase{"SelectorPassesAbortedUp",
                 [](Trace& t) { return Make<Selector>(L(t, "a", "A"), L(t, "b", "S")); },
                 {Tick(A, "+a a -a:A")}},
        // ActiveSelector
        TreeCase{"ActiveSelectorReevaluatesFirstChildEveryTick",
                 [](Trace& t) { return Make<ActiveSelector>(L(t, "a", "F"), L(t, "b", "RRS")); },
                 {Tick(R, "+a a -a:F +b b"), Tick(R, "+a a -a:F b"), Tick(S, "+a a -a:F b -b:S")}},
        TreeCase{"ActiveSelectorAbortsRunningLowerChildWhenHigherOneTakesOver",
                 [](Trace& t) { return Make<ActiveSelector>(L(t, "a", "FR"), L(t, "b", "R")); },
                 {Tick(R, "+a a -a:F +b b"), Tick(R, "+a a -b:A"), Tick(R, "a")},
                 "a=R b=A"},
        TreeCase{"ActiveSelectorFirstUpdateAbortsLastChildWhenStoppingEarlier",
                 [](Trace& t) { return Make<ActiveSelector>(L(t, "a", "S"), L(t, "b", "S")); },
                 {Tick(S, "+a a -a:S -b:A"), Tick(S, "+a a -a:S -b:A")},
                 "a=S b=A"},
        TreeCase{"ActiveSelectorFirstUpdateKeepsLastChildWhenStoppingThere",
                 [](Trace& t) { return Make<ActiveSelector>(L(t, "a", "F"), L(t, "b", "S")); },
                 {Tick(S, "+a a -a:F +b b -b:S")}},
        TreeCase{"ActiveSelectorFailingThroughAllAbortsChildOfPreviousUpdate",
                 [](Trace& t) { return Make<ActiveSelector>(L(t, "a", "F"), L(t, "b", "RF")); },
                 {Tick(R, "+a a -a:F +b b"), Tick(F, "+a a -a:F b -b:F -b:A")},
                 "a=F b=A"}),
    CaseName);

}  // namespace
}  // namespace bt_test

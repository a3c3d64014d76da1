// Table-driven behaviour-tree cases. Leaves follow a script of results and write what happens to
// them into a trace, one token per event:
//   +a      a's OnInitialize          a       a's Update
//   -a:S    a's OnTerminate(Success)  (F Failure, R Running, A Aborted)
//   *a      a's Reset
// A case builds a tree, then runs steps (tick or abort the root, abort one leaf, reset the root);
// each step names the status it expects from the root and the trace it expects, space-separated.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/util/bt/BehaviorTree.h"

namespace AI::BT {
inline void PrintTo(Status status, std::ostream* os) { *os << ToString(status); }
}  // namespace AI::BT

namespace bt_test {

using AI::BT::Behavior;
using AI::BT::Status;
using P = AI::BT::Parallel::Policy;

class Leaf;

class Trace {
 public:
  void Add(std::string token) {
    if (!text.empty()) text += ' ';
    text += token;
  }
  // The events since the last call.
  std::string Take() { return std::exchange(text, std::string()); }

  std::map<std::string, Leaf*> leaves;  // observers; the tree owns the leaves

 private:
  std::string text;
};

inline char Letter(Status status) { return ToString(status)[0]; }

inline Status FromLetter(char letter) {
  switch (letter) {
    case 'S':
      return Status::Success;
    case 'R':
      return Status::Running;
    case 'A':
      return Status::Aborted;
    default:
      return Status::Failure;
  }
}

// Gives the results of `script` ("S", "F", "R", "A" per update) in turn; the last one repeats.
class Leaf : public Behavior {
 public:
  Leaf(Trace& trace, std::string name, std::string script)
      : trace(trace), name(std::move(name)), script(std::move(script)) {
    trace.leaves[this->name] = this;
  }

  Status Update() override {
    trace.Add(name);
    const char letter = script[updates < script.size() ? updates : script.size() - 1];
    ++updates;
    return FromLetter(letter);
  }
  void OnInitialize() override { trace.Add("+" + name); }
  void OnTerminate(Status status) override { trace.Add("-" + name + ":" + Letter(status)); }
  void Reset() override { trace.Add("*" + name); }

 private:
  Trace& trace;
  std::string name;
  std::string script;
  std::size_t updates = 0;
};

inline std::unique_ptr<Behavior> L(Trace& trace, const std::string& name, const std::string& script) {
  return std::make_unique<Leaf>(trace, name, script);
}

// Composites over a first child and further ones, as the nodes take them.
template <class Node, class... Nodes>
std::unique_ptr<Behavior> Make(std::unique_ptr<Behavior> first, Nodes&&... rest) {
  return std::make_unique<Node>(std::move(first), AI::BT::Children(std::forward<Nodes>(rest)...));
}
template <class... Nodes>
std::unique_ptr<Behavior> Par(P forSuccess, P forFailure, std::unique_ptr<Behavior> first, Nodes&&... rest) {
  return std::make_unique<AI::BT::Parallel>(forSuccess, forFailure, std::move(first),
                                            AI::BT::Children(std::forward<Nodes>(rest)...));
}

enum class Op { Tick, Abort, Reset };

struct Step {
  Op op;
  std::string leaf;  // Abort only: a leaf instead of the root
  Status result;     // the root's status after the step
  std::string trace;
};

inline Step Tick(Status result, std::string trace) { return {Op::Tick, "", result, std::move(trace)}; }
inline Step AbortRoot(std::string trace) { return {Op::Abort, "", Status::Aborted, std::move(trace)}; }
inline Step AbortLeaf(std::string leaf, Status rootStatus, std::string trace) {
  return {Op::Abort, std::move(leaf), rootStatus, std::move(trace)};
}
inline Step ResetRoot(Status rootStatus, std::string trace) { return {Op::Reset, "", rootStatus, std::move(trace)}; }

struct TreeCase {
  std::string name;
  std::function<std::unique_ptr<Behavior>(Trace&)> build;
  std::vector<Step> steps;
  std::string leafStatuses;  // optional, after the last step: "a=S b=A" in name order
};

inline void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

inline std::string LeafStatuses(const Trace& trace) {
  std::string out;
  for (const auto& [name, leaf] : trace.leaves) {
    if (!out.empty()) out += ' ';
    out += name + "=" + Letter(leaf->GetStatus());
  }
  return out;
}

inline void RunCase(const TreeCase& c) {
  Trace trace;
  std::unique_ptr<Behavior> root = c.build(trace);
  trace.Take();  // construction writes nothing today; keep steps independent of it anyway
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (step.op) {
      case Op::Tick:
        EXPECT_EQ(root->Tick(), step.result);
        break;
      case Op::Abort:
        if (step.leaf.empty()) {
          root->Abort();
        } else {
          trace.leaves.at(step.leaf)->Abort();
        }
        break;
      case Op::Reset:
        root->Reset();
        break;
    }
    EXPECT_EQ(root->GetStatus(), step.result);
    EXPECT_EQ(trace.Take(), step.trace);
  }
  if (!c.leafStatuses.empty()) {
    EXPECT_EQ(LeafStatuses(trace), c.leafStatuses);
  }
}

inline std::string CaseName(const testing::TestParamInfo<TreeCase>& info) { return info.param.name; }

}  // namespace bt_test

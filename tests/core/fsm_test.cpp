/*
 * Runs a small state machine through starts, events, updates and mistakes, and checks the order in
 * which the hooks of its actions fire. The actions append a line per hook call to one shared
 * journal, and the ordering tests compare it with the expected lines, emptying it between phases.
 * Extra behaviour hung on a hook lets an action change state from inside a running list. Mistakes
 * are checked through a log capture instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/fsm/fsm.h"
#include "engine/core/debug.h"

namespace {

using namespace Tavoro::Core::Runtime::FSM;

// Journals each hook as "<tag>.<hook>"; a hook may be given extra behaviour.
class Step : public FSMAction {
 public:
  Step(FSMState* owner, std::string tag, std::vector<std::string>& journal)
      : FSMAction(owner), tag(std::move(tag)), journal(journal) {}
  void OnEnter() override { Note("enter", onEnter); }
  void OnUpdate(float) override { Note("update", onUpdate); }
  void OnFixUpdate(float) override { Note("fix", nullptr); }
  void OnExit() override { Note("exit", onExit); }
  void OnDestroy() override { Note("destroy", nullptr); }
  std::string ToString() const override { return "Step " + tag; }

  std::function<void()> onEnter, onUpdate, onExit;

 private:
  // The line is journalled before the extra behaviour runs, so hooks set off by that behaviour
  // show up after the hook that caused them.
  void Note(const char* hook, const std::function<void()>& extra) {
    journal.push_back(tag + "." + hook);
    if (extra) extra();
  }
  std::string tag;
  std::vector<std::string>& journal;
};

class FSMTest : public ::testing::Test {
 protected:
  // Event 7 leads from state 1 to 2, event 8 from 2 to 3, and event 9 from 2 back to 1.
  void SetUp() override {
    a = fsm.AddState(1);
    b = fsm.AddState(2);
    c = fsm.AddState(3);
    a->AddTransition(7, b);
    b->AddTransition(8, c);
    b->AddTransition(9, a);
  }
  std::shared_ptr<Step> Add(FSMState* s, const std::string& tag) {
    return FSMAction::Create<Step>(s, tag, journal);
  }
  using Lines = std::vector<std::string>;
  Lines Take() { return std::exchange(journal, {}); }

  eng::LogCapture log;
  // Declared before the machine and so destroyed after it: the steps hold a reference to this
  // vector, not a copy.
  Lines journal;
  FSM fsm{"test"};
  FSMState *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FSMTest, StatesAreNoneBeforeStartAndHooksDoNothing) {
  Add(a, "A");
  // 0 stands for no state. The action on state 1 must stay silent here, even for Destroy.
  EXPECT_EQ(fsm.GetCurrentState(), 0);
  EXPECT_EQ(fsm.GetPreviousState(), 0);
  fsm.Update(0.1f);
  fsm.FixUpdate(0.1f);
  fsm.Destroy();
  EXPECT_TRUE(journal.empty());
}

TEST_F(FSMTest, EventsAndRestartsRunExitThenEnterAndTrackPreviousState) {
  Add(a, "A");
  Add(b, "B");
  fsm.Start(1);
  EXPECT_EQ(Take(), (Lines{"A.enter"}));
  EXPECT_EQ(fsm.GetPreviousState(), 0);
  fsm.SendEvent(7);
  EXPECT_EQ(Take(), (Lines{"A.exit", "B.enter"}));
  EXPECT_EQ(fsm.GetCurrentState(), 2);
  EXPECT_EQ(fsm.GetPreviousState(), 1);
  fsm.Update(0.1f);
  fsm.FixUpdate(0.02f);
  fsm.Destroy();
  EXPECT_EQ(Take(), (Lines{"B.update", "B.fix", "B.destroy"}));
  fsm.Start(1);  // a started machine changes normally
  EXPECT_EQ(Take(), (Lines{"B.exit", "A.enter"}));
  EXPECT_EQ(fsm.GetPreviousState(), 2);
}

TEST_F(FSMTest, EnterActionThatMovesOnSkipsTheRestOfItsList) {
  auto first = Add(a, "A1");
  Add(a, "A2");
  Add(a, "A3");
  Add(b, "B");
  first->onEnter = [&] { a->SendEvent(7); };
  fsm.Start(1);
  // The event goes out while the enter list is still at A1. All three actions get an exit, even A2
  // and A3, which were never entered, and the interrupted list is not resumed afterwards. Exit
  // code therefore can't count on a matching enter.
  EXPECT_EQ(Take(), (Lines{"A1.enter", "A1.exit", "A2.exit", "A3.exit", "B.enter"}));
  EXPECT_EQ(fsm.GetCurrentState(), 2);
}

TEST_F(FSMTest, UpdateActionThatMovesOnChainsThroughTwoStates) {
  auto b1 = Add(b, "B1");
  Add(b, "B2");
  auto c1 = Add(c, "C1");
  b1->onUpdate = [&] { fsm.SendEvent(8); };
  fsm.ChangeToState(b);
  Take();
  fsm.Update(0.1f);
  // B2 gets an exit but no update, and C1 is entered without being updated in the same pass.
  EXPECT_EQ(Take(), (Lines{"B1.update", "B1.exit", "B2.exit", "C1.enter"}));
}

TEST_F(FSMTest, ChangeFromAnExitActionIsOverriddenByTheChangeInProgress) {
  auto leaving = Add(a, "A");
  Add(b, "B");
  Add(c, "C");
  leaving->onExit = [&] { fsm.ChangeToState(c); };
  fsm.Start(1);
  Take();
  fsm.SendEvent(7);
  EXPECT_EQ(fsm.GetCurrentState(), 2);
  // C never enters and A exits only once: the target of event 7 wins over the one requested inside
  // the exit hook.
  EXPECT_EQ(Take(), (Lines{"A.exit", "B.enter"}));
}

TEST_F(FSMTest, ActionAddedDuringARunIsReachedInThatRun) {
  auto first = Add(a, "A1");
  std::shared_ptr<Step> late;
  first->onEnter = [&] { late = Add(a, "Late"); };
  fsm.Start(1);
  EXPECT_EQ(Take(), (Lines{"A1.enter", "Late.enter"}));
}

TEST_F(FSMTest, ActionSharedByTwoStatesRunsInBothWithAWarning) {
  auto shared = Add(a, "S");
  b->AddAction(shared);
  EXPECT_TRUE(log.Contains("This state doesn't own Step S"));
  fsm.Start(1);
  fsm.SendEvent(7);
  // The step was created for state 1, but adding it to state 2 only warns. The last line is its
  // enter as part of state 2.
  EXPECT_EQ(Take(), (Lines{"S.enter", "S.exit", "S.enter"}));
}

TEST_F(FSMTest, MistakesAreReportedAndChangeNothing) {
  auto step = Add(a, "A");
  struct Case {
    std::function<void()> act;
    eng::LogType level;
    std::string text;
  };
  // The cases share one machine and run in order; the last one starts it, which is why state 1 is
  // current at the end.
  const Case cases[] = {
      {[&] { EXPECT_EQ(fsm.AddState(2), nullptr); }, eng::LogType::Warning, "The FSM already contains: 2"},
      {[&] { fsm.Start(42); }, eng::LogType::Warning, "The FSM doesn't contain: 42"},
      {[&] { a->AddTransition(7, c); }, eng::LogType::Error, "state 1 already contains transition for 7"},
      {[&] { a->AddAction(step); }, eng::LogType::Warning, "This state already contains Step A"},
      {[&] { fsm.Start(1), fsm.SendEvent(8); }, eng::LogType::Warning, "The current state has no transition for event 8"},
  };
  for (const Case& c : cases) {
    log.Clear();
    c.act();
    ASSERT_FALSE(log.lines().empty()) << c.text;
    EXPECT_EQ(log.lines().back().type, c.level) << c.text;
    EXPECT_EQ(log.lines().back().text, c.text);
  }
  EXPECT_EQ(a->GetTransition(7), b);
  EXPECT_EQ(a->GetActions().size(), 1u);
  EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST(FSMActionTest, DefaultTextIsTheTypeName) {
  FSM fsm("names");
  auto action = FSMAction::Create<FSMAction>(fsm.AddState(1));
  EXPECT_EQ(action->ToString(), "Tavoro.Core.Runtime.FSM.FSMAction");
}

}  // namespace

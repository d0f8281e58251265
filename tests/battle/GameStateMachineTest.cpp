// The state machine template over a recording owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameBLL/StateMachine.h"

namespace {

struct Owner {
    std::vector<std::string> calls;
};

class Recorded : public State<Owner> {
  public:
    Recorded(std::string name, bool leaves = true) : name_(std::move(name)), leaves_(leaves) {}
    bool canChangeState(State<Owner>*) override { return leaves_; }
    void enter(Owner* o) override { o->calls.push_back("enter " + name_); }
    void execute(Owner* o) override { o->calls.push_back("execute " + name_); }
    void exit(Owner* o) override { o->calls.push_back("exit " + name_); }
    void executeTime(Owner* o, float) override { o->calls.push_back("tick " + name_); }

  private:
    std::string name_;
    bool leaves_;
};

TEST(GameStateMachine, TransitionsRefusalsReentryAndGoingBack) {
    Owner owner;
    Recorded ready("ready"), run("run"), pause("pause"), stuck("stuck", false);
    StateMachine<Owner> fsm(&owner);

    fsm.backState();  // no previous state yet: nothing happens
    fsm.updateTime(0.1f);
    EXPECT_TRUE(owner.calls.empty());

    fsm.setCurrState(&ready);  // no enter
    fsm.changeState(&run);
    fsm.updateTime(0.1f);
    fsm.changeState(&run);  // the same state: exit and enter again
    fsm.changeState(&pause);
    fsm.backState();
    fsm.backState();  // the previous state stays: the same one is entered again
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"exit ready", "enter run", "tick run", "exit run",
                                                     "enter run", "exit run", "enter pause", "exit pause",
                                                     "enter run", "exit run", "enter run"}));
    EXPECT_EQ(fsm.getCurrState(), &run);

    owner.calls.clear();
    fsm.changeState(&stuck);
    fsm.changeState(&ready);  // refused: stuck stays, but the previous state is updated
    EXPECT_EQ(fsm.getCurrState(), &stuck);
    EXPECT_EQ(fsm.getPreviousState(), &stuck);
    fsm.changeState(nullptr);
    EXPECT_EQ(fsm.getCurrState(), &stuck);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"exit run", "enter stuck"}));

    owner.calls.clear();
    fsm.setGlobalState(&pause);
    fsm.updateTime(0.1f);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"tick pause", "tick stuck"})) << "global state first";
}

}  // namespace

/*
 * Exercises the behaviour tree framework with scripted leaves and switchable gates. In most tests
 * frame() evaluates the root, which picks the path through the tree, and then ticks it, which runs
 * the picked leaf; a few tests call tick() on a node directly. Flag conditions read their switches
 * from a shared Board, and Recorder leaves write each enter, execute and exit to the Board's log.
 * A test flips switches between frames and compares the log, the returned status and the active
 * nodes. Parents delete their children and nodes delete their conditions, so the tests count
 * destructions on the Board too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/AI/YvBevTreeNodeFactory.h"
#include "Classes/AI/YvBevTreeNodeLoop.h"
#include "Classes/AI/YvBevTreeNodeParallel.h"
#include "Classes/AI/YvBevTreeNodeSelector.h"
#include "Classes/AI/YvBevTreeNodeTerminal.h"
#include "Classes/AI/YvBevTreePreconditionIsTrue.h"
#include "Classes/AI/YvBevTreePreconditionNot.h"
#include "Classes/AI/YvBevTreePreconditionOR.h"
#include "engine/base/Log.h"

namespace {

// The blackboard of these tests: switches that gate nodes, and the log every leaf writes.
struct Board {
    bool flags[8] = {};
    std::vector<std::string> log;
    // Counts destroyed conditions, which is how the ownership tests see a delete.
    int conditionsDestroyed = 0;
    int conditionsTested = 0;
};

// True while flags[index] is set; counts its tests and its destruction on the board.
class Flag : public YvBevTreePrecondition {
  public:
    // Keeps a reference, so the board must outlive the condition: the destructor still writes to
    // it.
    Flag(Board& board, int index) : board_(board), index_(index) {}
    ~Flag() override { ++board_.conditionsDestroyed; }
    bool externalCondition(const YvBevTreeAnyData& input) const override {
        ++board_.conditionsTested;
        // The switch comes from the input passed down the tree, while the counter above is on the
        // board given at construction. In these tests both are the same board.
        return input.getRealDataType<Board>().flags[index_];
    }

  private:
    Board& board_;
    int index_;
};

// A leaf that logs its life cycle and returns the scripted results of doExecute, then keeps returning the
// last one.
class Recorder : public YvBevTreeNodeTerminal {
  public:
    explicit Recorder(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}
    // Must not be empty, since doExecute() uses size() - 1. The default keeps the leaf running for
    // ever.
    std::vector<BevRunningStatus> results{BevRunningExecuting};
    // Counts over the leaf's whole life. Neither an exit nor a new results list sets it back, so a
    // list given to a leaf that has already run is not read from its start.
    int executed = 0;

  protected:
    void doEnter(const YvBevTreeAnyData& input) override { log(input, "enter"); }
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& /*output*/) override {
        log(input, "exec");
        // With two results the calls read index 0, 1, 1, 1 and so on.
        const std::size_t at =
            static_cast<std::size_t>(executed) < results.size() ? executed : results.size() - 1;
        ++executed;
        return results[at];
    }
    void doExit(const YvBevTreeAnyData& input, BevRunningStatus status) override {
        // The status is logged as its number: 1 for a finish, -1 for a transition, which is an
        // error end or an interruption by another branch.
        log(input, "exit " + std::to_string(static_cast<int>(status)));
    }

  private:
    void log(const YvBevTreeAnyData& input, const std::string& what) {
        // The input hands out a const board. Removing the const is allowed because the board
        // itself is not a const object.
        const_cast<Board&>(input.getRealDataType<Board>())
            .log.push_back(std::string(getDebugName()) + " " + what);
    }
};

class BevTreeFrameworkTest : public ::testing::Test {
  protected:
    // Evaluates the root and, when it passes, ticks it, as the actors' drivers do. Returns the tick result,
    // or nothing-ticked as 99.
    int frame() {
        // Input and output point to the same board.
        const YvBevTreeAnyData in(&board_);
        YvBevTreeAnyData out(&board_);
        // A failed evaluation skips the tick altogether, so a leaf that was running gets no exit.
        // 99 cannot be confused with a status that the tests expect.
        if (!root_->evaluate(in))
            return 99;
        return root_->tick(in, out);
    }
    // Adds a leaf to the parent, which then owns it. With the default flag of -1 the leaf has no
    // gate and can always run. The factory returns null when the parent is full, so a leaf with a
    // flag needs a parent that has room.
    Recorder* leaf(YvBevTreeNode* parent, const char* name, int flag = -1) {
        Recorder* node = YvBevTreeNodeFactory::createTeminalNode<Recorder>(parent, name);
        if (flag >= 0)
            node->setNodePrecondition(new Flag(board_, flag));
        return node;
    }
    std::vector<std::string> takeLog() {
        std::vector<std::string> log;
        // The swap leaves the board's log empty, so each check sees just what was logged since the
        // last one.
        log.swap(board_.log);
        return log;
    }

    // Must stay declared before root_. Members are destroyed in reverse order, so the tree goes
    // first and its Flag conditions can still count themselves here.
    Board board_;
    std::unique_ptr<YvBevTreeNode> root_{new YvBevTreeNodePrioritySelector(nullptr)};
};

using Log = std::vector<std::string>;

TEST_F(BevTreeFrameworkTest, HigherPriorityBranchTakesOverAndTheOldLeafExitsFirst) {
    Recorder* high = leaf(root_.get(), "high", 0);
    Recorder* low = leaf(root_.get(), "low", 1);
    board_.flags[1] = true;
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"low enter", "low exec"}));
    EXPECT_EQ(root_->getActiveNode(), low);
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"low exec"})) << "a running leaf is not entered again";

    // Both gates are open now, and the earlier child wins. The switch takes place within one tick:
    // the old leaf exits with -1 before the new one enters.
    board_.flags[0] = true;
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"low exit -1", "high enter", "high exec"}));
    EXPECT_EQ(root_->getActiveNode(), high);
    EXPECT_EQ(root_->oGetLastActiveNode(), high) << "set again by the execute of the same tick";
    EXPECT_EQ(low->terminalState(), TerminalReady);
}

TEST_F(BevTreeFrameworkTest, LeafThatFinishesAtOnceEntersExecutesAndExitsInOneTick) {
    Recorder* once = leaf(root_.get(), "once");
    once->results = {BevRunningFinish};
    EXPECT_EQ(frame(), BevRunningFinish);
    EXPECT_EQ(takeLog(), (Log{"once enter", "once exec", "once exit 1"}));
    // A finished leaf is no longer active but is remembered as the last active one.
    EXPECT_EQ(root_->getActiveNode(), nullptr);
    EXPECT_EQ(root_->oGetLastActiveNode(), once);
    EXPECT_EQ(frame(), BevRunningFinish);
    EXPECT_EQ(takeLog(), (Log{"once enter", "once exec", "once exit 1"})) << "ready again on the next tick";

    once->results = {BevRunningTransition};  // an error end exits too
    EXPECT_EQ(frame(), BevRunningTransition);
    EXPECT_EQ(takeLog(), (Log{"once enter", "once exec", "once exit -1"}));
}

TEST_F(BevTreeFrameworkTest, SequenceRunsOneChildPerTick) {
    YvBevTreeNodeSequence* sequence = YvBevTreeNodeFactory::createSequenceNode(root_.get(), "seq");
    // A child that finishes ends the tick, and the sequence reports Executing until its last child
    // has finished. Three children therefore need three frames.
    for (const char* name : {"a", "b", "c"})
        leaf(sequence, name)->results = {BevRunningFinish};
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"a enter", "a exec", "a exit 1"}));
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"b enter", "b exec", "b exit 1"}));
    EXPECT_EQ(frame(), BevRunningFinish);
    EXPECT_EQ(takeLog(), (Log{"c enter", "c exec", "c exit 1"}));
    // This index means that no child is current; the next evaluation starts again at the first.
    EXPECT_EQ(sequence->currentChildIndex(), MaxChildNodeCount);
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(takeLog(), (Log{"a enter", "a exec", "a exit 1"})) << "and starts over";
}

TEST_F(BevTreeFrameworkTest, SequenceEvaluatesOnlyTheChildThatRunsNextAndStopsAtAnError) {
    YvBevTreeNodeSequence* sequence = YvBevTreeNodeFactory::createSequenceNode(root_.get(), "seq");
    leaf(sequence, "a", 0)->results = {BevRunningFinish};
    Recorder* b = leaf(sequence, "b", 1);
    board_.flags[0] = true;
    EXPECT_EQ(frame(), BevRunningExecuting);
    // The sequence now stands at b, so evaluation asks b's gate alone.
    board_.flags[0] = false;  // a's gate no longer matters
    EXPECT_EQ(frame(), 99) << "b's gate is closed: nothing is ticked";
    board_.flags[1] = true;
    // Can be set this late because b has not executed yet: its first tick reads Executing, its
    // second Transition.
    b->results = {BevRunningExecuting, BevRunningTransition};
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(frame(), BevRunningTransition);
    // An error end sets the sequence back just as a normal finish does.
    EXPECT_EQ(sequence->currentChildIndex(), MaxChildNodeCount);
    takeLog();
    EXPECT_EQ(frame(), 99) << "back at a, whose gate is closed";
}

TEST_F(BevTreeFrameworkTest, WhenNothingMatchesNothingIsTickedAndTheRunningLeafResumesLater) {
    YvBevTreeNode* branch = YvBevTreeNodeFactory::createPrioritySelectorNode(root_.get(), "branch");
    leaf(branch, "a", 0);
    board_.flags[0] = true;
    frame();
    takeLog();
    // Evaluation fails at the root, so no tick arrives and the leaf stays in its running state,
    // without an exit in the log.
    board_.flags[0] = false;
    EXPECT_EQ(frame(), 99);
    EXPECT_TRUE(takeLog().empty()) << "no transition either";
    board_.flags[0] = true;
    frame();
    EXPECT_EQ(takeLog(), (Log{"a exec"})) << "resumed without a new enter";

    // Ticked although nothing evaluated true and nothing ran before: finished, nothing ticked.
    YvBevTreeNodePrioritySelector empty(nullptr);
    // Switch 1 is off throughout this test, so this leaf cannot be chosen.
    leaf(&empty, "x", 1);
    const YvBevTreeAnyData in(&board_);
    YvBevTreeAnyData out(&board_);
    EXPECT_FALSE(empty.evaluate(in));
    EXPECT_EQ(empty.tick(in, out), BevRunningFinish);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(BevTreeFrameworkTest, SelectorKeepsItsChoiceWhilePrioritySelectorChoosesAfresh) {
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "selector" : "priority selector");
        // The old tree is deleted here, and its conditions still count on the old board contents.
        // The board is cleared afterwards so that those counts vanish too.
        root_.reset(sticky ? new YvBevTreeNodeSelector(nullptr) : new YvBevTreeNodePrioritySelector(nullptr));
        // Assigned in place, so the board keeps its address and references to it stay valid.
        board_ = Board{};
        leaf(root_.get(), "first", 0);
        leaf(root_.get(), "second", 1);
        board_.flags[1] = true;
        frame();
        // The first child becomes available while the second is running. The selector stays with
        // the second because it still passes; the priority selector goes back to the first.
        board_.flags[0] = true;
        frame();
        EXPECT_EQ(std::string(root_->getActiveNode()->getDebugName()), sticky ? "second" : "first");
    }
}

TEST_F(BevTreeFrameworkTest, LoopRepeatsItsChildTheGivenNumberOfTimes) {
    // The constructor only records the parent, so the loop must also be added as a child; the
    // factory does both for the other nodes.
    auto* loop = new YvBevTreeNodeLoop(root_.get(), nullptr, 2);
    root_->addChildNode(loop);
    leaf(loop, "x")->results = {BevRunningFinish};
    EXPECT_EQ(frame(), BevRunningExecuting);
    EXPECT_EQ(frame(), BevRunningFinish);
    // The count returns to 0 with the finish of the second round, which is why the next frame
    // reports Executing again.
    EXPECT_EQ(loop->completedIterations(), 0);
    EXPECT_EQ(frame(), BevRunningExecuting) << "starts over";

    // Without a count the loop has no last round: its child finishes on each tick, yet the loop
    // keeps answering Executing.
    auto* forever = new YvBevTreeNodeLoop(nullptr);
    std::unique_ptr<YvBevTreeNode> own(forever);
    leaf(forever, "y")->results = {BevRunningFinish};
    const YvBevTreeAnyData in(&board_);
    YvBevTreeAnyData out(&board_);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(forever->tick(in, out), BevRunningExecuting);
}

TEST_F(BevTreeFrameworkTest, ParallelFinishConditions) {
    const YvBevTreeAnyData in(&board_);
    YvBevTreeAnyData out(&board_);
    {
        YvBevTreeNodeParallel all(nullptr);
        // An error end counts as an end here, so the node finishes on the third tick, when the
        // second child finishes too.
        all.setFinishCondition(ParallelFinishOnAll);
        Recorder* failing = leaf(&all, "fail");
        failing->results = {BevRunningTransition};
        Recorder* running = leaf(&all, "run");
        // One result for each of the four ticks. The fourth belongs to a new round, but the leaf
        // goes on reading its list where it left off.
        running->results = {BevRunningExecuting, BevRunningExecuting, BevRunningFinish, BevRunningExecuting};
        EXPECT_EQ(all.tick(in, out), BevRunningExecuting);
        EXPECT_EQ(all.tick(in, out), BevRunningExecuting);
        EXPECT_EQ(failing->executed, 1) << "an ended child is not ticked again";
        EXPECT_EQ(all.tick(in, out), BevRunningFinish);
        EXPECT_EQ(all.tick(in, out), BevRunningExecuting) << "statuses reset: the failing child runs again";
        EXPECT_EQ(failing->executed, 2);
    }
    {
        YvBevTreeNodeParallel any(nullptr);
        any.setFinishCondition(ParallelFinishOnAny);
        leaf(&any, "a");
        // Children are ticked in the order they were added: a keeps running, b finishes and ends
        // the tick before c has its turn.
        leaf(&any, "b")->results = {BevRunningFinish};
        Recorder* c = leaf(&any, "c");
        EXPECT_EQ(any.tick(in, out), BevRunningFinish);
        EXPECT_EQ(c->executed, 0) << "later children are not ticked in the finishing tick";
    }
    {
        YvBevTreeNodeParallel none(nullptr);
        // With 0 as the finish condition the node ticks no child and still answers Executing.
        none.setFinishCondition(static_cast<E_ParallelFinishCondition>(0));
        Recorder* a = leaf(&none, "a");
        EXPECT_EQ(none.tick(in, out), BevRunningExecuting);
        EXPECT_EQ(a->executed, 0);
    }
}

TEST_F(BevTreeFrameworkTest, CombinatorsAndTheirOwnership) {
    const YvBevTreeAnyData in(&board_);
    {
        // An OR without conditions is false, so its negation is true.
        YvBevTreePreconditionOR empty;
        EXPECT_FALSE(empty.externalCondition(in));
        YvBevTreePreconditionNot notEmpty(new YvBevTreePreconditionOR());
        EXPECT_TRUE(notEmpty.externalCondition(in));
    }
    {
        YvBevTreePreconditionOR either;
        either.addCondition(new Flag(board_, 0));
        either.addCondition(new Flag(board_, 1));
        board_.flags[0] = true;
        // The counter is cleared right before the call, so the 1 below proves that the second
        // condition was not asked once the first had passed.
        board_.conditionsTested = 0;
        EXPECT_TRUE(either.externalCondition(in));
        EXPECT_EQ(board_.conditionsTested, 1) << "short-circuits";
        board_.flags[0] = false;
        EXPECT_FALSE(either.externalCondition(in));
        board_.flags[1] = true;
        EXPECT_TRUE(either.externalCondition(in));
        YvBevTreePreconditionIsTrue pass(new Flag(board_, 1));
        EXPECT_TRUE(pass.externalCondition(in));
        YvBevTreePreconditionNot negate(new Flag(board_, 1));
        EXPECT_FALSE(negate.externalCondition(in));
    }
    // The scope above has closed, which destroyed the combinators: two flags from the OR and one
    // each from the other two make 4.
    EXPECT_EQ(board_.conditionsDestroyed, 4) << "each combinator deletes what it holds";
}

TEST_F(BevTreeFrameworkTest, PreconditionReplacementDeletesOnlyTheOldOne) {
    board_.conditionsDestroyed = 0;
    auto* node = new YvBevTreeNode(nullptr);
    auto* first = new Flag(board_, 0);
    node->setNodePrecondition(first);
    // Setting the same pointer again must not delete it first, or the node would be left with a
    // destroyed condition.
    node->setNodePrecondition(first);
    EXPECT_EQ(board_.conditionsDestroyed, 0) << "the same condition twice is kept";
    EXPECT_EQ(node->getNodePrecondition(), first);
    node->setNodePrecondition(new Flag(board_, 1));
    EXPECT_EQ(board_.conditionsDestroyed, 1);
    // As with the loop, passing the parent does not attach the child; without the next line it
    // would not be deleted with the tree.
    auto* child = new YvBevTreeNode(node, new Flag(board_, 2));
    node->addChildNode(child);
    delete node;
    // One flag from the replacement, plus the node's second flag and the child's flag, make 3.
    EXPECT_EQ(board_.conditionsDestroyed, 3) << "the tree takes its children's conditions with it";
}

TEST_F(BevTreeFrameworkTest, PreconditionIsTestedBeforeTheNodesOwnEvaluation) {
    YvBevTreeNode* branch = YvBevTreeNodeFactory::createPrioritySelectorNode(root_.get(), "branch");
    branch->setNodePrecondition(new Flag(board_, 0));
    leaf(branch, "a", 1);
    // The child's gate is open, so the closed gate of the branch alone can explain the 99.
    board_.flags[1] = true;
    board_.conditionsTested = 0;
    EXPECT_EQ(frame(), 99);
    EXPECT_EQ(board_.conditionsTested, 1) << "the child's gate was never asked";
}

TEST_F(BevTreeFrameworkTest, SeventeenthChildIsRefusedAndTheFactoryDropsIt) {
    for (int i = 0; i < MaxChildNodeCount; ++i)
        ASSERT_NE(leaf(root_.get(), "n"), nullptr);
    const long before = engine::assertionCount();
    // The parent refuses the node, and the factory then deletes it and returns null, so the caller
    // has nothing to clean up.
    EXPECT_EQ(YvBevTreeNodeFactory::createTeminalNode<Recorder>(root_.get(), "extra"), nullptr);
    EXPECT_EQ(engine::assertionCount() - before, 1);
    EXPECT_EQ(engine::lastAssertion(),
              "Classes/AI/YvBevTreeNode: YvBevTreeNode& YvBevTreeNode::addChildNode(YvBevTreeNode*): false");
    EXPECT_EQ(root_->childCount(), static_cast<unsigned>(MaxChildNodeCount));

    // Lives on the stack, so the refusal matters: a parent that took it would later delete an
    // object that did not come from new.
    Recorder loose(nullptr);
    root_->addChildNode(&loose);  // refused directly: the caller keeps it
    EXPECT_EQ(root_->childCount(), static_cast<unsigned>(MaxChildNodeCount));
}

TEST_F(BevTreeFrameworkTest, NamesAndParents) {
    // A null name gives the same placeholder as a node that was never named, so a debug name can
    // always be read as a string.
    YvBevTreeNode* unnamed = YvBevTreeNodeFactory::createTeminalNode<Recorder>(root_.get(), nullptr);
    EXPECT_STREQ(unnamed->getDebugName(), "UNNAMED");
    EXPECT_STREQ(root_->getDebugName(), "UNNAMED");
    EXPECT_EQ(unnamed->getParentNode(), root_.get());
    EXPECT_EQ(root_->childAt(0), unnamed);
    // With one child the only valid index is 0. childAt() answers null beyond it, and
    // bCheckIndex() rejects both -1 and 1.
    EXPECT_EQ(root_->childAt(1), nullptr);
    EXPECT_FALSE(root_->bCheckIndex(-1));
    EXPECT_FALSE(root_->bCheckIndex(1));
}

}  // namespace

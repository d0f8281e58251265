#pragma once

#include "Classes/AI/YvBevTreeNode.h"

// Runs its children one after another, one child per tick: a child that finishes hands over to the next on
// the next tick (after that child's own evaluation). Finishes after the last child; an error of any child
// ends the sequence with that error.
class YvBevTreeNodeSequence : public YvBevTreeNode {
  public:
    explicit YvBevTreeNodeSequence(YvBevTreeNode* parent, YvBevTreePrecondition* precondition = nullptr)
        : YvBevTreeNode(parent, precondition) {}

    [[nodiscard]] int currentChildIndex() const { return currentNodeIndex_; }

  protected:
    bool doEvaluate(const YvBevTreeAnyData& input) override;
    void doTransition(const YvBevTreeAnyData& input) override;
    BevRunningStatus doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    int currentNodeIndex_ = MaxChildNodeCount;
};

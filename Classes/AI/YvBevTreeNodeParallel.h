#pragma once

#include "Classes/AI/YvBevTreeNode.h"

// Ticks all of its children in the same tick, in slot order. With ParallelFinishOnAny it finishes as soon as
// one child ends; with ParallelFinishOnAll when every child has ended (an ended child, error included, is not
// ticked again until then). With any other finish condition no child is ticked.
class YvBevTreeNodeParallel : public YvBevTreeNode {
  public:
    explicit YvBevTreeNodeParallel(YvBevTreeNode* parent, YvBevTreePrecondition* precondition = nullptr)
        : YvBevTreeNode(parent, precondition) {}

    void setFinishCondition(E_ParallelFinishCondition condition) { finishCondition_ = condition; }

  protected:
    bool doEvaluate(const YvBevTreeAnyData& input) override;
    void doTransition(const YvBevTreeAnyData& input) override;
    BevRunningStatus doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    void resetStatuses();

    E_ParallelFinishCondition finishCondition_ = ParallelFinishOnAny;
    int childStatus_[MaxChildNodeCount] = {};  // 0 while the child still runs, else its ending status
};

/*
 * A decorator node whose repetition count is fixed at construction, while the number of finished
 * passes is kept between ticks.
 */
#pragma once

#include "Classes/AI/YvBevTreeNode.h"

// Repeats its single child (slot 0) `loopCount` times, or forever with BevLoopForever.
class YvBevTreeNodeLoop : public YvBevTreeNode {
  public:
    YvBevTreeNodeLoop(YvBevTreeNode* parent, YvBevTreePrecondition* precondition = nullptr,
                      int loopCount = BevLoopForever)
        : YvBevTreeNode(parent, precondition), loopCount_(loopCount) {}

    // Stays 0 under BevLoopForever, which doTick does not count, and is back at 0 after the tick
    // that completes the last pass.
    [[nodiscard]] int completedIterations() const { return currentCount_; }

  protected:
    bool doEvaluate(const YvBevTreeAnyData& input) override;
    void doTransition(const YvBevTreeAnyData& input) override;
    BevRunningStatus doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    int loopCount_;
    int currentCount_ = 0;
};

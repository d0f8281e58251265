#pragma once

#include "Classes/AI/YvBevTreeNode.h"

// Chooses, every time it is evaluated, the first child (in slot order) whose evaluate passes, and ticks it.
// A change of choice first abandons the previously running child through its transition.
class YvBevTreeNodePrioritySelector : public YvBevTreeNode {
  public:
    explicit YvBevTreeNodePrioritySelector(YvBevTreeNode* parent,
                                           YvBevTreePrecondition* precondition = nullptr)
        : YvBevTreeNode(parent, precondition) {}

    [[nodiscard]] int currentSelectedIndex() const { return currentSelectedIndex_; }
    [[nodiscard]] int lastSelectedIndex() const { return lastSelectedIndex_; }

  protected:
    bool doEvaluate(const YvBevTreeAnyData& input) override;
    void doTransition(const YvBevTreeAnyData& input) override;
    BevRunningStatus doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

    int currentSelectedIndex_ = MaxChildNodeCount;
    int lastSelectedIndex_ = MaxChildNodeCount;
};

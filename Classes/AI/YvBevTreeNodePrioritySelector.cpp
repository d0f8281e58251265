/*
 * Separates choosing from running: doEvaluate records the first passing child in
 * currentSelectedIndex_, and doTick takes it over into lastSelectedIndex_, the child being run.
 * MaxChildNodeCount means none in both.
 */
#include "Classes/AI/YvBevTreeNodePrioritySelector.h"

bool YvBevTreeNodePrioritySelector::doEvaluate(const YvBevTreeAnyData& input) {
    currentSelectedIndex_ = MaxChildNodeCount;
    for (unsigned i = 0; i < childCount_; ++i) {
        if (children_[i]->evaluate(input)) {
            currentSelectedIndex_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void YvBevTreeNodePrioritySelector::doTransition(const YvBevTreeAnyData& input) {
    if (bCheckIndex(lastSelectedIndex_))
        children_[lastSelectedIndex_]->transition(input);
    lastSelectedIndex_ = MaxChildNodeCount;
}

BevRunningStatus YvBevTreeNodePrioritySelector::doTick(const YvBevTreeAnyData& input,
                                                       YvBevTreeAnyData& output) {
    // If child 2 was running and child 0 now passes, child 2 gets its transition before child 0 is
    // ticked.
    if (bCheckIndex(currentSelectedIndex_) && currentSelectedIndex_ != lastSelectedIndex_) {
        if (bCheckIndex(lastSelectedIndex_))
            children_[lastSelectedIndex_]->transition(input);
        lastSelectedIndex_ = currentSelectedIndex_;
    }
    if (!bCheckIndex(lastSelectedIndex_))
        return BevRunningFinish;
    const BevRunningStatus status = children_[lastSelectedIndex_]->tick(input, output);
    // Forgetting an ended child keeps a later switch from sending it a transition.
    if (status != BevRunningExecuting)
        lastSelectedIndex_ = MaxChildNodeCount;
    return status;
}

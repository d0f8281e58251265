/*
 * Runs children side by side by remembering in childStatus_ which of them have ended, so that
 * evaluation and ticking skip those until a finish or a transition clears the statuses.
 */
#include "Classes/AI/YvBevTreeNodeParallel.h"

void YvBevTreeNodeParallel::resetStatuses() {
    for (int& status : childStatus_)
        status = 0;
}

bool YvBevTreeNodeParallel::doEvaluate(const YvBevTreeAnyData& input) {
    // An ended child is not asked again, but one still running that fails its evaluation fails the
    // whole node. With no children the node passes.
    for (unsigned i = 0; i < childCount_; ++i)
        if (childStatus_[i] == 0 && !children_[i]->evaluate(input))
            return false;
    return true;
}

void YvBevTreeNodeParallel::doTransition(const YvBevTreeAnyData& input) {
    resetStatuses();
    for (unsigned i = 0; i < childCount_; ++i)
        children_[i]->transition(input);
}

BevRunningStatus YvBevTreeNodeParallel::doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    if (finishCondition_ == ParallelFinishOnAny) {
        for (unsigned i = 0; i < childCount_; ++i) {
            if (childStatus_[i] == 0)
                childStatus_[i] = children_[i]->tick(input, output);
            // Later slots are not ticked once an earlier child has ended, and a child's error is
            // reported as a plain finish.
            if (childStatus_[i] != 0) {
                resetStatuses();
                return BevRunningFinish;
            }
        }
    } else if (finishCondition_ == ParallelFinishOnAll) {
        unsigned ended = 0;
        for (unsigned i = 0; i < childCount_; ++i) {
            if (childStatus_[i] == 0)
                childStatus_[i] = children_[i]->tick(input, output);
            if (childStatus_[i] != 0)
                ++ended;
        }
        if (ended == childCount_) {
            resetStatuses();
            return BevRunningFinish;
        }
        return BevRunningExecuting;
    }
    return childCount_ == 0 ? BevRunningFinish : BevRunningExecuting;
}

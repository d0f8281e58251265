/*
 * Keeps one child going across ticks by turning its finishes into BevRunningExecuting until the
 * count is reached; the counter goes back to 0 on each ending and transition.
 */
#include "Classes/AI/YvBevTreeNodeLoop.h"

bool YvBevTreeNodeLoop::doEvaluate(const YvBevTreeAnyData& input) {
    if (loopCount_ != BevLoopForever && currentCount_ >= loopCount_)
        return false;
    return bCheckIndex(0) && children_[0]->evaluate(input);
}

void YvBevTreeNodeLoop::doTransition(const YvBevTreeAnyData& input) {
    if (bCheckIndex(0))
        children_[0]->transition(input);
    currentCount_ = 0;
}

BevRunningStatus YvBevTreeNodeLoop::doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    BevRunningStatus status = BevRunningFinish;
    if (bCheckIndex(0)) {
        status = children_[0]->tick(input, output);
        if (status == BevRunningFinish) {
            if (loopCount_ == BevLoopForever) {
                status = BevRunningExecuting;
            } else {
                // With loopCount_ 3, the first two finishes leave 1 and 2 and report executing;
                // the third makes 3, stays a finish and clears the count.
                ++currentCount_;
                if (currentCount_ < loopCount_)
                    status = BevRunningExecuting;
            }
        }
    }
    if (status != BevRunningExecuting)
        currentCount_ = 0;
    return status;
}

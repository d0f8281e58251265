/*
 * Walks the children through one saved index, with MaxChildNodeCount meaning not started;
 * evaluation, ticking and transition act on the child at that index.
 */
#include "Classes/AI/YvBevTreeNodeSequence.h"

bool YvBevTreeNodeSequence::doEvaluate(const YvBevTreeAnyData& input) {
    // A sequence that has not started is judged by its first child, without being started.
    const int index = currentNodeIndex_ == MaxChildNodeCount ? 0 : currentNodeIndex_;
    return bCheckIndex(index) && children_[index]->evaluate(input);
}

void YvBevTreeNodeSequence::doTransition(const YvBevTreeAnyData& input) {
    if (bCheckIndex(currentNodeIndex_))
        children_[currentNodeIndex_]->transition(input);
    currentNodeIndex_ = MaxChildNodeCount;
}

BevRunningStatus YvBevTreeNodeSequence::doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    if (currentNodeIndex_ == MaxChildNodeCount)
        currentNodeIndex_ = 0;
    // Ticked without a passing evaluation (an empty sequence): nothing to run.
    if (!bCheckIndex(currentNodeIndex_)) {
        currentNodeIndex_ = MaxChildNodeCount;
        return BevRunningFinish;
    }
    BevRunningStatus status = children_[currentNodeIndex_]->tick(input, output);
    if (status == BevRunningFinish) {
        // With three children, a finish of child 1 moves the index to 2 and reports executing; a
        // finish of child 2 makes it 3, equal to childCount_, and ends the sequence.
        ++currentNodeIndex_;
        if (currentNodeIndex_ == static_cast<int>(childCount_)) {
            currentNodeIndex_ = MaxChildNodeCount;
            return BevRunningFinish;
        }
        return BevRunningExecuting;
    }
    if (status < 0)
        currentNodeIndex_ = MaxChildNodeCount;
    return status;
}

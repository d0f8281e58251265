/*
 * Tests the child chosen last before falling back to the search from slot 0.
 */
#include "Classes/AI/YvBevTreeNodeSelector.h"

bool YvBevTreeNodeSelector::doEvaluate(const YvBevTreeAnyData& input) {
    if (bCheckIndex(currentSelectedIndex_) && children_[currentSelectedIndex_]->evaluate(input))
        return true;
    return YvBevTreeNodePrioritySelector::doEvaluate(input);
}

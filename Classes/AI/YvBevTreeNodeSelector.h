#pragma once

#include "Classes/AI/YvBevTreeNodePrioritySelector.h"

// A selector that sticks with its chosen child: while that child's evaluate still passes it stays chosen and
// the earlier siblings are not tested; otherwise it chooses like the priority selector.
class YvBevTreeNodeSelector : public YvBevTreeNodePrioritySelector {
  public:
    using YvBevTreeNodePrioritySelector::YvBevTreeNodePrioritySelector;

  protected:
    bool doEvaluate(const YvBevTreeAnyData& input) override;
};

#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

class YvBevTreeNode;

// True when the actor has a fire distance (above 0) and the target is horizontally closer than it.
class BTConditionIsMinAttackDist : public YvBevTreePrecondition {
  public:
    // Makes the condition and attaches it to `node` as its precondition.
    static BTConditionIsMinAttackDist* create(YvBevTreeNode* node);

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
};

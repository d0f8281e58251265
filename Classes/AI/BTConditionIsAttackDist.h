#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

class YvBevTreeNode;

// True when the target is horizontally closer than the attack distance and is not the actor's own
// position (no target).
class BTConditionIsAttackDist : public YvBevTreePrecondition {
  public:
    // Makes the condition and attaches it to `node` as its precondition.
    static BTConditionIsAttackDist* create(YvBevTreeNode* node);

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
};

#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

class YvBevTreeNode;

// True when a target other than the actor itself and the leader is horizontally closer than 450 points.
class BTConditionIsCatchEnemy : public YvBevTreePrecondition {
  public:
    // Makes the condition and attaches it to `node` as its precondition.
    static BTConditionIsCatchEnemy* create(YvBevTreeNode* node);

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
};

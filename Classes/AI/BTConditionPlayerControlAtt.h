#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

class YvBevTreeNode;

// True while the attack button is held. False without a button set.
class BTConditionPlayerControlAtt : public YvBevTreePrecondition {
  public:
    // Makes the condition and attaches it to `node` as its precondition.
    static BTConditionPlayerControlAtt* create(YvBevTreeNode* node);

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
};

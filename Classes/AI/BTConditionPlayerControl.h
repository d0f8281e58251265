#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

class YvBevTreeNode;

// True for the hero under the player's control (its input carries the button set).
class BTConditionPlayerControl : public YvBevTreePrecondition {
  public:
    // Makes the condition and attaches it to `node` as its precondition.
    static BTConditionPlayerControl* create(YvBevTreeNode* node);

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
};

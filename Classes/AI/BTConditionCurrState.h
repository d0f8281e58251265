#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"
#include "Classes/GameObject/GameEnum.h"

class YvBevTreeNode;

// True when the actor's body state is the awaited one. Built directly (state set afterwards) when it goes
// inside a combinator; through create when it guards a node by itself.
class BTConditionCurrState : public YvBevTreePrecondition {
  public:
    BTConditionCurrState() = default;
    // Makes the condition awaiting `state` and attaches it to `node` as its precondition.
    static BTConditionCurrState* create(YvBevTreeNode* node, GameEnum::BodyState state);

    void setState(GameEnum::BodyState state) { state_ = state; }
    [[nodiscard]] GameEnum::BodyState getState() const { return state_; }
    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;

  private:
    GameEnum::BodyState state_ = static_cast<GameEnum::BodyState>(0);  // 0 is no body state
};

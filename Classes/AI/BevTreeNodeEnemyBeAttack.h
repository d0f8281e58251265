#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// An enemy's hit reaction: on entry it is knocked back, away from its target, by the repel power of the
// hit (points), never past the map's edges. Then holds (no position request) until the reaction is over.
class BevTreeNodeEnemyBeAttack : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeEnemyBeAttack(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;
};

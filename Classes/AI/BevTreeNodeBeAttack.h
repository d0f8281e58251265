#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Holds the tree in its being-hit branch while the actor plays its own hurt reaction; never finishes and is
// left by a transition when the hit reaction is over.
class BevTreeNodeBeAttack : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeBeAttack(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;
};

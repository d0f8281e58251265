#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// The player's held attack button: continues the hero's attack chain every tick and stands still; the move
// buttons only turn the hero. Never finishes; left by a transition when the button is let go.
class BevTreeNodeAttack : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeAttack(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;
};

#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Turns the enemy toward its target and finishes at once.
class BevTreeNodeFace : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeFace(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;
};

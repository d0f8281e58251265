#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Runs toward the target; finishes once the target is within attack distance (horizontally).
class BevTreeNodeMoveToTarget : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeMoveToTarget(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
};

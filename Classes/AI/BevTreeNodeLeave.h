#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Backs away from a target that is closer than the fire distance: requests Run first, then steps away each
// tick, never past either end of the map (0..map move width). Finishes once the target is farther than the
// fire distance, or when an edge of the map leaves no room to back away.
class BevTreeNodeLeave : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeLeave(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
};

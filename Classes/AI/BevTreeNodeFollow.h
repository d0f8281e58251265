#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Runs back toward the leader; finishes once within 200 points of it (horizontally).
class BevTreeNodeFollow : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeFollow(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
};

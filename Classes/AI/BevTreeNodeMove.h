#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// The player's move buttons: walks left or right at the hero's speed in the Run state. Finishes at once
// while the hero attacks, so walking starts only after the blow.
class BevTreeNodeMove : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeMove(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] const std::string& movementName() const { return movementName_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
};

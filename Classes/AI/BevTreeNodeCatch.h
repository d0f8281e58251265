#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Chases the target for a random time from the enemy record's chase range: requests Run first, then steps
// toward the target each tick (through position requests). Finishes when the chase time is over or the
// target is within attack distance.
class BevTreeNodeCatch : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeCatch(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] float chaseSeconds() const { return chaseSeconds_; }
    [[nodiscard]] float elapsedSeconds() const { return elapsed_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    float chaseSeconds_ = 3.0f;
    std::string movementName_;
    float elapsed_ = 0.0f;
};

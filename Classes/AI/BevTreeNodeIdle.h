#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Stands in the Idle state for up to two seconds, then finishes.
class BevTreeNodeIdle : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeIdle(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] float elapsedSeconds() const { return elapsed_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    float waitSeconds_ = 2.0f;
    std::string movementName_;
    float elapsed_ = 0.0f;
};

#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// One blow of an enemy: its special attack (skillMove1) when one is due — at a random 2 to 5 s after the
// last — else its normal attack. Finishes when the chosen movement has finished.
class BevTreeNodeEnemyAttack : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeEnemyAttack(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] const std::string& movementName() const { return movementName_; }
    [[nodiscard]] float specialDelaySeconds() const { return specialDelay_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
    bool started_ = false;
    float specialDelay_ = 0.0f;  // seconds between special attacks, drawn at every entry
    float sinceSpecial_ = 0.0f;  // seconds since the last special attack; kept across entries
};

#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// The companion's fight with a target in reach: now and then casts one of its four skills, otherwise
// continues its attack chain, turning toward the target every 0.15 s. Never finishes; left by a transition
// when the target leaves attack distance or a higher branch takes over.
class HeroBevTreeNPCAttack : public YvBevTreeNodeTerminal {
  public:
    explicit HeroBevTreeNPCAttack(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] const std::string& movementName() const { return movementName_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    float attackTimer_ = 0.0f;  // seconds since the last turn toward the target
    std::string movementName_;
};

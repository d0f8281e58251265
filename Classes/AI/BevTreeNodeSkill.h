#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// Casts the skill of the first pressed skill button (or keeps casting the one under way) and finishes when
// that skill movement has finished. Stands still, unless the actor may steer during its skill.
class BevTreeNodeSkill : public YvBevTreeNodeTerminal {
  public:
    explicit BevTreeNodeSkill(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    [[nodiscard]] const std::string& movementName() const { return movementName_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    std::string movementName_;
};

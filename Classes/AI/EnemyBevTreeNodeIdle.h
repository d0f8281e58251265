#pragma once

#include <string>

#include "Classes/AI/YvBevTreeNodeTerminal.h"

// An enemy's pause: stands in the Idle state for a waiting time counted down from entry, then finishes. The
// base waits 1 s; the subclasses draw the time from a range of the enemy record at each entry. The countdown
// runs from the first tick, also while the Idle request is still waiting to be applied; an enemy that has no
// idle movement to play ("null") still waits its time and finishes.
class EnemyBevTreeNodeIdle : public YvBevTreeNodeTerminal {
  public:
    explicit EnemyBevTreeNodeIdle(YvBevTreeNode* parent) : YvBevTreeNodeTerminal(parent) {}

    void setWaitingTime(float seconds) { waitingTime_ = seconds; }
    [[nodiscard]] float waitingTime() const { return waitingTime_; }
    [[nodiscard]] const std::string& movementName() const { return movementName_; }

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
    BevRunningStatus doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;
    // The waiting time drawn uniformly from a "{min,max}" range text of the enemy record (1 s when the actor
    // is no enemy).
    void drawWaitingTime(const YvBevTreeAnyData& input, const char* (*range)(const class EnemyBase&));

  private:
    float waitingTime_ = 1.0f;  // seconds left
    std::string movementName_;
};

// Waits the record's idle-before-attack time.
class EnemyBevTreeNodeIdleAttackBefore : public EnemyBevTreeNodeIdle {
  public:
    explicit EnemyBevTreeNodeIdleAttackBefore(YvBevTreeNode* parent) : EnemyBevTreeNodeIdle(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
};

// Waits the record's idle-after-attack time.
class EnemyBevTreeNodeIdleAttackAfter : public EnemyBevTreeNodeIdle {
  public:
    explicit EnemyBevTreeNodeIdleAttackAfter(YvBevTreeNode* parent) : EnemyBevTreeNodeIdle(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
};

// Waits a time from the record's chase range (the one the chase leaf draws from).
class EnemyBevTreeNodeIdleCatch : public EnemyBevTreeNodeIdle {
  public:
    explicit EnemyBevTreeNodeIdleCatch(YvBevTreeNode* parent) : EnemyBevTreeNodeIdle(parent) {}

  protected:
    void doEnter(const YvBevTreeAnyData& input) override;
};

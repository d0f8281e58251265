#pragma once

#include "Classes/GameObject/EnemyBase.h"

// A boss: strikes like a melee enemy. Its toughness (no flinching while it attacks) comes from its record's
// kind, which EnemyBase handles.
class EnemyBoss : public EnemyBase {
  public:
    static EnemyBoss* create();

    void loadData(const EnemyModel* record) override;
    // The melee hit volume of EnemyBase.
    AttackObject* createAttackObject() override;

  protected:
    EnemyBoss() = default;
};

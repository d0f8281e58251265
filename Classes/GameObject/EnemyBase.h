#pragma once

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameObject/BaseActionObject.h"

// An enemy of the battle: its record copy, its action file and its body box. What heroes and the battle
// controller need of an enemy is here; its health bar, hits, tree and striking come with the enemy rules.
//
// Lifetime: owns its record copy.
class EnemyBase : public BaseActionObject {
  public:
    static EnemyBase* create();

    // Copies the record, loads its action file, faces right, takes its max speed and applies its level.
    virtual void loadData(const EnemyModel* record);
    [[nodiscard]] EnemyModel* getEnemyModel() { return &record_; }
    [[nodiscard]] const EnemyModel* getEnemyModel() const { return &record_; }
    // Sets the node's position and the output record's position request.
    virtual void puton(engine::Point position);

    // 62 points wide and as tall as the health-bar offset's y, standing on the position.
    YvOBB* getOBB() override;
    void setHpBarVisible(bool /*visible*/) override {}
    void setShadowVisible(bool /*visible*/) override {}

  protected:
    EnemyBase() = default;

  private:
    EnemyModel record_{};
    engine::Point healthBarOffset_{};
};

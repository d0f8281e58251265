#pragma once

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the sixteen enemy kinds (enemy index 0..15). Read-only design data.
class EnemyModelBLL : public SectionStore<EnemyModelBLL, EnemyModel, kEnemySection> {
  public:
    static constexpr const char* kStoreName = "EnemyModelBLL";

    // The record of enemy index 0..15; null, with an assertion report, for any other index.
    [[nodiscard]] EnemyModel* getEnemy(int index) const {
        return recordAt(index, "EnemyModelBLL::getEnemy index must be from 0 to 15");
    }

  private:
    friend class SectionStore<EnemyModelBLL, EnemyModel, kEnemySection>;
    EnemyModelBLL() = default;
};

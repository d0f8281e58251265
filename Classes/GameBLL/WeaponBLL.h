#pragma once

#include "Classes/GameBLL/SectionStore.h"
#include "Classes/GameBLL/Weapon.h"

// Store of the thirty equipment kinds (equipment id 1..30 at index id - 1). Read-only design data.
class WeaponBLL : public SectionStore<WeaponBLL, Weapon, kWeaponSection> {
  public:
    static constexpr const char* kStoreName = "WeaponBLL";

    [[nodiscard]] static int getModelSize() { return 30; }
    // The kind at 0-based `index` 0..29; null, with an assertion report, for any other index.
    [[nodiscard]] Weapon* getWeapon(int index) const {
        return recordAt(index, "iWeaponIndex < wb->getModelSize");
    }

  private:
    friend class SectionStore<WeaponBLL, Weapon, kWeaponSection>;
    WeaponBLL() = default;
};

#pragma once

#include "Classes/GameBLL/SectionStore.h"
#include "Classes/GameBLL/Weapon.h"

// Store of the thirty equipment kinds (weapon index 0..29, id = index + 1). Read-only design data: the
// inventory, drops, daily rewards, the lottery and the win pop-up read names, pictures and values here.
class WeaponBLL : public SectionStore<WeaponBLL, Weapon, kWeaponSection> {
  public:
    static constexpr const char* kStoreName = "WeaponBLL";

    [[nodiscard]] static constexpr int getModelSize() { return recordCount(); }

    // The record of weapon index 0..29; null, with an assertion report, for any other index.
    [[nodiscard]] Weapon* getWeapon(int index) const {
        return recordAt(index, "iWeaponIndex < wb->getModelSize");
    }

  private:
    friend class SectionStore<WeaponBLL, Weapon, kWeaponSection>;
    WeaponBLL() = default;
};

#pragma once

#include <cstdint>

// Display formulas of the progression screens.
class YvGameTools {
  public:
    YvGameTools() = delete;

    // The experience target shown next to a hero's experience ("%d/%d") on the equipment and upgrade
    // screens: ((level - 1)^3 + 60) / 5 * (2 * (level + 29)) + 60 in double, truncated. Level 1 shows 780.
    // Only shown: levelling up uses UpgradeSystem::getHeroLvExp.
    [[nodiscard]] static int32_t getLvExp(int32_t level);
};

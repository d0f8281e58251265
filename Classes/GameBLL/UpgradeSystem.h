#pragma once

#include <cstdint>

struct EnemyModel;
struct HeroModel;
struct SkillModel;

// Growth rules: experience thresholds, level-ups and the values derived from a record's level.
// Integer results are those of signed 32-bit arithmetic with truncating division wherever that does not
// overflow; a record from a damaged save can hold any value, so each result is worked out in 64 bits and
// clamped to the field's range (INT32_MIN..INT32_MAX), and float results convert to int the same way.
class UpgradeSystem {
  public:
    UpgradeSystem() = delete;

    // Experience needed to leave `level`: ((n*n + 60) / 5) * (2 * (n + 30)) with n = level - 1, the
    // division truncating first. Level 1 needs 720, level 2 744, level 10 2184.
    [[nodiscard]] static int32_t getHeroLvExp(int32_t level);

    // Recomputes maximum health (and refills health), attack, defence, critical and experience needed
    // from the design, level and bonus fields. Always true.
    static bool calculationHeroData(HeroModel* hero);

    // Fighting power from critical, defence, health and the power of the hero's four skills (`skills`
    // points at the first of four consecutive records). Run right after calculationHeroData. Always true.
    static bool calculationHeroPower(HeroModel* hero, const SkillModel* skills);

    // Adds `amount` experience. Above the stored threshold (strictly) the hero gains one level, loses the
    // rest of its experience and has its values recomputed; at most one level per call. Level and
    // experience are then written to the hero record of the same id in the game database. True when a
    // level was gained.
    static bool addHeroExp(int32_t amount, HeroModel* hero);

    // Scales an enemy copy by `step` levels of growth (the actor passes its level - 1) and raises its drop
    // level by half its own level. Always true.
    static bool setEnemyLv(int32_t step, EnemyModel* enemy);
};

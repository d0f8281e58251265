/*
 * Checks the arithmetic of hero and enemy growth, first with ordinary numbers, then at the limits
 * of a 32-bit integer, and finally the saving of experience to a database file. The calls depend
 * on each other: calculationHeroData turns base values and level into health, attack, defence,
 * critical and the experience needed, calculationHeroPower sums up those results, and addHeroExp
 * compares against the experience needed. A hero therefore has to go through calculationHeroData,
 * or have these fields set by hand, before the other two give a meaningful answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModel.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameBLL/YvGameTools.h"
#include "support/TempDatabase.h"

namespace {

TEST(UpgradeSystem, ExperienceThresholdsAndDisplayedTargets) {
    struct Case {
        int level;
        int needed;     // getHeroLvExp
        int displayed;  // getLvExp
    };
    // With n = level - 1, the needed values fit (n * n + 60) / 5 * (2n + 60) and the displayed
    // ones (n * n * n + 60) * (2n + 60) / 5 + 60, in whole numbers. The place of the division
    // matters: level 2 needs 61 / 5 = 12, times 62 = 744, but displays 61 * 62 / 5 = 756, plus 60
    // = 816.
    const Case cases[] = {
        {1, 720, 780}, {2, 744, 816}, {3, 768, 930}, {5, 1020, 1746}, {10, 2184, 12368}, {20, 8232, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpgradeSystem::getHeroLvExp(c.level), c.needed) << c.level;
        // A 0 in the table means that no displayed value is checked for that level.
        if (c.displayed) {
            EXPECT_EQ(YvGameTools::getLvExp(c.level), c.displayed) << c.level;
        }
    }
}

// A level 3 hero whose terms are all different from zero, so leaving one out of a sum changes the
// result. Other tests copy it and alter only the fields they are about; unaltered it gives 1005
// health, 60 attack and 30 defence.
HeroModel sampleHero() {
    HeroModel hero{};
    hero.id = 2;
    hero.level = 3;
    hero.baseHealth = 900;
    hero.healthPerLevel = 30;
    hero.healthBonus = 15;
    hero.baseAttack = 40;
    hero.attackPerLevel = 6;
    hero.attackBonus = 2;
    hero.baseDefence = 20;
    hero.defencePerLevel = 3;
    hero.defenceBonus = 1;
    hero.baseCritical = 4.5f;
    hero.criticalBonus = 1.25f;
    hero.health = 1;  // stale derived values are overwritten
    hero.experienceNeeded = 1;
    return hero;
}

TEST(UpgradeSystem, DerivedHeroValues) {
    HeroModel hero = sampleHero();
    EXPECT_TRUE(UpgradeSystem::calculationHeroData(&hero));
    // Growth is multiplied by the level itself, not by the levels gained, so a level 1 hero
    // already has one step of it.
    EXPECT_EQ(hero.maxHealth, 900 + 3 * 30 + 15);
    EXPECT_EQ(hero.health, hero.maxHealth);
    EXPECT_EQ(hero.attack, 40 + 18 + 2);
    EXPECT_EQ(hero.defence, 20 + 9 + 1);
    EXPECT_FLOAT_EQ(hero.critical, 5.75f);
    EXPECT_EQ(hero.experienceNeeded, 768);
}

// The sum is 1 + critical / 100 + defence + health / 10, where health is divided as a whole
// number. The fraction is dropped before the skills are added.
TEST(UpgradeSystem, PowerTruncatesTheFloatSumThenAddsSkills) {
    struct Case {
        float critical;
        int defence;
        int health;
        int skillPower;  // each of the four skills
        int power;
    };
    const Case cases[] = {
        {10.0f, 50, 1000, 5, 171},  // 1 + 0.1 + 50 + 100 = 151.1 -> 151, + 20
        {0.0f, 0, 9, 0, 1},         // health / 10 truncates to 0
        {250.0f, 10, 105, 1, 27},   // 1 + 2.5 + 10 + 10 = 23.5 -> 23, + 4
    };
    for (const Case& c : cases) {
        HeroModel hero{};
        hero.critical = c.critical;
        hero.defence = c.defence;
        hero.health = c.health;
        SkillModel skills[4]{};
        for (SkillModel& s : skills)
            s.power = c.skillPower;
        EXPECT_TRUE(UpgradeSystem::calculationHeroPower(&hero, skills));
        EXPECT_EQ(hero.power, c.power) << c.critical;
    }
}

TEST(UpgradeSystem, EnemyScaling) {
    struct Case {
        int level;
        int health;
        int attack;
        int dropLevel;
    };
    // Health and attack grow with the step passed in, the drop level with half of the enemy's own
    // level, rounded down: level 7 gives 300 + 6 * 30 = 480 health, 20 + 6 * 5 = 50 attack and a
    // drop level of 3 + 3 = 6.
    const Case cases[] = {
        {1, 300, 20, 3},  // base values; 1 / 2 adds nothing
        {4, 390, 35, 5},  // three steps; drop level + 2
        {7, 480, 50, 6},
    };
    for (const Case& c : cases) {
        EnemyModel enemy{};
        enemy.level = c.level;
        enemy.baseHealth = 300;
        enemy.healthPerLevel = 30;
        enemy.baseAttack = 20;
        enemy.attackPerLevel = 5;
        enemy.dropLevel = 3;
        // The step is the number of levels above the first, so a level 1 enemy keeps its base
        // values.
        EXPECT_TRUE(UpgradeSystem::setEnemyLv(c.level - 1, &enemy));
        EXPECT_EQ(enemy.health, c.health) << c.level;
        EXPECT_EQ(enemy.maxHealth, c.health) << c.level;
        EXPECT_EQ(enemy.attack, c.attack) << c.level;
        EXPECT_EQ(enemy.dropLevel, c.dropLevel) << c.level;
    }
}

// Any value can come from a damaged save: every rule saturates to the field's range instead of overflowing
// (the sanitizer build reports any overflow or out-of-range conversion left).
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(UpgradeSystem, ThresholdsAtTheExtremesOfTheLevel) {
    struct Case {
        int32_t level;
        int32_t needed;
        int32_t displayed;
    };
    // Levels 1500 and 1800 lie on either side of the limit for the needed value: 449412 * 3058
    // still fits, while 647292 * 3658 = 2367794136 is above 2147483647 and is held there.
    const Case cases[] = {
        {kMax, kMax, kMax},
        {kMin, kMin, kMax},  // the displayed cube times a negative factor comes out positive
        {0, 696, 744},       // n = -1: (1 + 60) / 5 * 58
        {-29, 0, 60},        // n + 30 = 0
        {1500, 1'374'301'896, kMax},
        {1800, kMax, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpgradeSystem::getHeroLvExp(c.level), c.needed) << c.level;
        EXPECT_EQ(YvGameTools::getLvExp(c.level), c.displayed) << c.level;
    }
}

TEST(UpgradeSystem, DerivedValuesAndPowerSaturateAtEveryExtreme) {
    struct Case {
        const char* name;
        std::function<void(HeroModel&)> set;
        int32_t maxHealth;
        int32_t attack;
        int32_t defence;
        int32_t power;
    };
    // As constexpr values, these can be used in the lambdas below without a capture.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"highest level and growth",
         [](HeroModel& h) { h.level = kMax, h.healthPerLevel = h.attackPerLevel = h.defencePerLevel = kMax; },
         kMax, kMax, kMax, kMax},
        {"highest level, lowest growth",
         [](HeroModel& h) { h.level = kMax, h.healthPerLevel = h.attackPerLevel = h.defencePerLevel = kMin; },
         kMin, kMin, kMin, kMin},
        {"lowest level", [](HeroModel& h) { h.level = kMin; }, kMin, kMin, kMin, kMin},
        {"highest bases and bonuses",
         [](HeroModel& h) {
             h.baseHealth = h.healthBonus = h.baseAttack = h.attackBonus = h.baseDefence = h.defenceBonus =
                 kMax;
         },
         kMax, kMax, kMax, kMax},
        {"lowest bases and bonuses",
         [](HeroModel& h) {
             h.baseHealth = h.healthBonus = h.baseAttack = h.attackBonus = h.baseDefence = h.defenceBonus =
                 kMin;
         },
         kMin, kMin, kMin, kMin},
        // (1 - x) + (x + x) is NaN for an infinite x: the power counts it as 0.
        {"infinite critical", [](HeroModel& h) { h.baseCritical = inf; }, 1005, 60, 30, 0},
        {"critical of both infinities", [](HeroModel& h) { h.baseCritical = inf, h.criticalBonus = -inf; },
         1005, 60, 30, 0},
        {"NaN critical", [](HeroModel& h) { h.criticalBonus = nan; }, 1005, 60, 30, 0},
    };
    for (const Case& c : cases) {
        HeroModel hero = sampleHero();
        // The extreme goes in before the derived values are calculated, so the power is then
        // worked out from results that are already saturated.
        c.set(hero);
        UpgradeSystem::calculationHeroData(&hero);
        EXPECT_EQ(hero.maxHealth, c.maxHealth) << c.name;
        EXPECT_EQ(hero.health, c.maxHealth) << c.name;
        EXPECT_EQ(hero.attack, c.attack) << c.name;
        EXPECT_EQ(hero.defence, c.defence) << c.name;
        // Skill power of the same sign pushes the sum further out; it stays at the end of the range.
        SkillModel skills[4]{};
        // Rows that expect 0 keep their skills at 0, so the result shows only what a NaN sum turns
        // into.
        for (SkillModel& skill : skills)
            skill.power = c.power == 0 ? 0 : c.power;
        UpgradeSystem::calculationHeroPower(&hero, skills);
        EXPECT_EQ(hero.power, c.power) << c.name;
    }
}

TEST(UpgradeSystem, EnemyScalingAndDropLevelSaturate) {
    struct Case {
        int32_t step;
        int32_t perLevel;
        int32_t dropLevel;
        int32_t level;
        int32_t health;
        int32_t drop;
    };
    // The sign of the product decides the end of the range: kMax times kMin goes to kMin, kMin
    // times kMin to kMax. The base health of 300 is too small to bring it back. Ordinary drop
    // levels still come out exactly beside them, as in 5 + 8 / 2 = 9.
    const Case cases[] = {
        {kMax, kMax, kMax, kMax, kMax, kMax},
        {kMax, kMin, 0, 2, kMin, 1},
        {kMin, kMax, kMin, kMin, kMin, kMin},
        {kMin, kMin, 5, 8, kMax, 9},
    };
    for (const Case& c : cases) {
        EnemyModel enemy{};
        enemy.baseHealth = 300;
        enemy.healthPerLevel = c.perLevel;
        enemy.attackPerLevel = c.perLevel;
        enemy.dropLevel = c.dropLevel;
        enemy.level = c.level;
        UpgradeSystem::setEnemyLv(c.step, &enemy);
        EXPECT_EQ(enemy.maxHealth, c.health) << c.step << " " << c.perLevel;
        EXPECT_EQ(enemy.attack, c.health) << c.step << " " << c.perLevel;
        EXPECT_EQ(enemy.dropLevel, c.drop) << c.step << " " << c.perLevel;
    }
}

class AddHeroExpTest : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        std::vector<unsigned char> bytes = patternDatabase();
        for (int i = 0; i < 5; ++i) {
            HeroModel& stored = recordIn<HeroModel>(bytes, kHeroSection, i);
            // Clears the pattern bytes first, so that a field the save must not touch, such as
            // maxHealth, is known to be 0.
            stored = HeroModel{};
            // Ids start at 1 and indexes at 0, so hero 2 is the record at index 1, recognisable by
            // its reserved value 1001.
            stored.id = i + 1;
            stored.level = 1;
            stored.reserved = 1000 + i;
        }
        writeDatabase(bytes);
    }

    [[nodiscard]] HeroModel stored(int index) const {
        std::vector<unsigned char> bytes = readDatabase();
        return recordIn<HeroModel>(bytes, kHeroSection, index);
    }
};

TEST_F(AddHeroExpTest, LevelsUpOnlyAboveTheThresholdAndAtMostOnce) {
    struct Case {
        int startExp;
        int amount;
        bool levelled;
        int level;
        int exp;
    };
    // The rows share one database and are not reset in between. The last row expects level 1 in
    // the file after the row before it stored level 2, which shows that a call without a level
    // gain is saved too.
    const Case cases[] = {
        {700, 20, false, 1, 720},  // exactly the threshold: no level
        {720, 21, true, 2, 0},     // over it: one level, the rest is lost
        {0, 5000, true, 2, 0},     // however much, one level per call
        {0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        HeroModel hero = sampleHero();
        hero.id = 2;
        hero.level = 1;
        // Sets the experience needed for level 1, 720, which addHeroExp compares against.
        UpgradeSystem::calculationHeroData(&hero);
        const int healthBefore = hero.maxHealth;
        hero.health = 5;  // hurt in battle
        hero.experience = c.startExp;

        EXPECT_EQ(UpgradeSystem::addHeroExp(c.amount, &hero), c.levelled) << c.startExp << "+" << c.amount;
        EXPECT_EQ(hero.level, c.level);
        EXPECT_EQ(hero.experience, c.exp);
        if (c.levelled) {
            // A level gain recalculates the hero: maximum health goes from 945 to 975, the wound
            // is healed and the next threshold becomes 744.
            EXPECT_EQ(hero.maxHealth, healthBefore + hero.healthPerLevel);
            EXPECT_EQ(hero.health, hero.maxHealth);
            EXPECT_EQ(hero.experienceNeeded, 744);
        }
        // Written back to the record of the same id, level and experience only.
        const HeroModel file = stored(1);
        EXPECT_EQ(file.level, c.level);
        EXPECT_EQ(file.experience, c.exp);
        EXPECT_EQ(file.maxHealth, 0);
        EXPECT_EQ(file.reserved, 1001);
        EXPECT_EQ(stored(0).level, 1);
    }
}

TEST_F(AddHeroExpTest, ExperienceAndLevelSaturate) {
    HeroModel hero = sampleHero();
    hero.id = 3;
    hero.level = kMax;
    hero.experience = kMax;
    hero.experienceNeeded = 0;
    // The experience stays at kMax instead of wrapping to -2, which would not be above the
    // threshold of 0. The call reports a level gain even though the level is already at its end
    // and cannot rise.
    EXPECT_TRUE(UpgradeSystem::addHeroExp(kMax, &hero));
    EXPECT_EQ(hero.level, kMax);
    EXPECT_EQ(hero.experience, 0);
    EXPECT_EQ(stored(2).level, kMax);

    // The lower end: a wrapped sum of kMin and kMin would be 0, so finding kMin again shows that
    // it was held at the limit.
    hero.experience = kMin;
    hero.experienceNeeded = kMax;
    EXPECT_FALSE(UpgradeSystem::addHeroExp(kMin, &hero));
    EXPECT_EQ(hero.experience, kMin);
}

// The stored ids run from 1 to 5, so 42 finds no record. The return value speaks of the level
// gain, 800 being above 720, and not of whether anything was saved.
TEST_F(AddHeroExpTest, UnknownIdChangesOnlyTheCallersCopy) {
    const std::vector<unsigned char> before = readDatabase();
    HeroModel hero{};
    hero.id = 42;
    hero.level = 1;
    // Set by hand because calculationHeroData is not called here; left at 0, any positive amount
    // would give a level.
    hero.experienceNeeded = 720;
    EXPECT_TRUE(UpgradeSystem::addHeroExp(800, &hero));
    EXPECT_EQ(hero.level, 2);
    EXPECT_EQ(readDatabase(), before);
}

}  // namespace

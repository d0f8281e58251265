/*
 * Works out the values that follow from a hero's or enemy's level and books experience gains.
 * calculationHeroData has to run before calculationHeroPower, which reads the critical, defence
 * and health it sets. addHeroExp runs just the first of them on a level-up, so hero->power stays
 * as it was until the caller recomputes it.
 */
#include "Classes/GameBLL/UpgradeSystem.h"

#include <algorithm>

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/SkillModel.h"

// For level 2, n is 1: 61 / 5 truncates to 12, and 12 * (2 * 31) gives 744.
int32_t UpgradeSystem::getHeroLvExp(int32_t level) {
    // Past |n| = 100000 the result lies far outside int32 with the same sign either way, so n is held
    // there and the 64-bit product cannot overflow.
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(level) - 1, -100000, 100000);
    return saturate::toInt32(((n * n + 60) / 5) * (2 * (n + 30)));
}

bool UpgradeSystem::calculationHeroData(HeroModel* hero) {
    if (!hero)
        return true;
    const int64_t level = hero->level;
    // Multiplies by the full level, so level 1 already includes one step: base 100, 20 per level
    // and bonus 5 give 125.
    const auto grown = [level](int32_t base, int32_t perLevel, int32_t bonus) {
        return saturate::toInt32(int64_t{base} + level * perLevel + bonus);
    };
    hero->maxHealth = grown(hero->baseHealth, hero->healthPerLevel, hero->healthBonus);
    hero->health = hero->maxHealth;
    hero->attack = grown(hero->baseAttack, hero->attackPerLevel, hero->attackBonus);
    hero->defence = grown(hero->baseDefence, hero->defencePerLevel, hero->defenceBonus);
    // Float arithmetic cannot overflow into undefined behaviour (it goes to infinity); the power below
    // converts with saturation.
    hero->critical = hero->baseCritical + hero->criticalBonus;
    hero->experienceNeeded = getHeroLvExp(level);
    return true;
}

bool UpgradeSystem::calculationHeroPower(HeroModel* hero, const SkillModel* skills) {
    if (!hero)
        return true;
    // The critical share is taken in double and rounded to float; the rest is float, left to right.
    const float x = static_cast<float>(static_cast<double>(hero->critical) * 0.01);
    int64_t skillPower = 0;
    if (skills) {
        for (int i = 0; i < 4; ++i)
            skillPower += skills[i].power;
    }
    // Amounts to 1 + x before rounding. Critical 20, defence 50 and health 305 give 1.2 + 50 + 30
    // = 81.2, so 81 plus the skill power is stored.
    float t = (1.0f - x) + (x + x);
    t = t + static_cast<float>(hero->defence);
    t = t + static_cast<float>(hero->health / 10);
    hero->power = saturate::toInt32(int64_t{saturate::toInt32(static_cast<double>(t))} + skillPower);
    return true;
}

bool UpgradeSystem::addHeroExp(int32_t amount, HeroModel* hero) {
    if (!hero)
        return false;
    hero->experience = saturate::toInt32(int64_t{hero->experience} + amount);
    bool levelled = false;
    // With a threshold of 720, reaching exactly 720 does nothing; 721 gives the level and the
    // surplus point is dropped.
    if (hero->experience > hero->experienceNeeded) {
        hero->level = saturate::toInt32(int64_t{hero->level} + 1);
        hero->experience = 0;
        calculationHeroData(hero);
        levelled = true;
    }
    // Runs after every gain, not just a level-up. If the store cannot be loaded, the hero in
    // memory still keeps the gain.
    HeroModelBLL* store = HeroModelBLL::create(GameDatabase::path());
    if (store && store->isLoaded()) {
        for (int i = 0; i < HeroModelBLL::getModelSize(); ++i) {
            HeroModel& stored = store->modelData[i];
            if (stored.id == hero->id) {
                stored.level = hero->level;
                stored.experience = hero->experience;
                break;
            }
        }
        store->saveData();
    }
    return levelled;
}

bool UpgradeSystem::setEnemyLv(int32_t step, EnemyModel* enemy) {
    if (!enemy)
        return true;
    enemy->maxHealth = saturate::addProduct(enemy->baseHealth, step, enemy->healthPerLevel);
    enemy->health = enemy->maxHealth;
    enemy->attack = saturate::addProduct(enemy->baseAttack, step, enemy->attackPerLevel);
    // Adds to the copy's present drop level, while health and attack restart from their base
    // values, so run this once per copy. An enemy of level 5 adds 2.
    enemy->dropLevel = saturate::toInt32(int64_t{enemy->dropLevel} + enemy->level / 2);
    return true;
}

#include "Classes/GameBLL/UpgradeSystem.h"

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModel.h"

int32_t UpgradeSystem::getHeroLvExp(int32_t level) {
    const int32_t n = level - 1;
    return ((n * n + 60) / 5) * (2 * (n + 30));
}

bool UpgradeSystem::calculationHeroData(HeroModel* hero) {
    if (!hero)
        return true;
    const int32_t level = hero->level;
    hero->maxHealth = hero->baseHealth + level * hero->healthPerLevel + hero->healthBonus;
    hero->health = hero->maxHealth;
    hero->attack = hero->baseAttack + level * hero->attackPerLevel + hero->attackBonus;
    hero->defence = hero->baseDefence + level * hero->defencePerLevel + hero->defenceBonus;
    hero->critical = hero->baseCritical + hero->criticalBonus;
    hero->experienceNeeded = getHeroLvExp(level);
    return true;
}

bool UpgradeSystem::calculationHeroPower(HeroModel* hero, const SkillModel* skills) {
    if (!hero)
        return true;
    // The critical share is taken in double and rounded to float; the rest is float, left to right.
    const float x = static_cast<float>(static_cast<double>(hero->critical) * 0.01);
    int32_t skillPower = 0;
    if (skills) {
        for (int i = 0; i < 4; ++i)
            skillPower += skills[i].power;
    }
    float t = (1.0f - x) + (x + x);
    t = t + static_cast<float>(hero->defence);
    t = t + static_cast<float>(hero->health / 10);
    hero->power = static_cast<int32_t>(t) + skillPower;
    return true;
}

bool UpgradeSystem::addHeroExp(int32_t amount, HeroModel* hero) {
    if (!hero)
        return false;
    hero->experience += amount;
    bool levelled = false;
    if (hero->experience > hero->experienceNeeded) {
        hero->level += 1;
        hero->experience = 0;
        calculationHeroData(hero);
        levelled = true;
    }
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
    enemy->maxHealth = enemy->baseHealth + step * enemy->healthPerLevel;
    enemy->health = enemy->maxHealth;
    enemy->attack = enemy->baseAttack + step * enemy->attackPerLevel;
    enemy->dropLevel += enemy->level / 2;
    return true;
}

/*
 * Works out a hero's skill figures from the stored records, and raises or restores single skills.
 * getHeroSkill maps the hero's class to a type number, and getTypeSkill uses that number to find
 * the hero's block of records. Each operation loads a fresh SkillModelBLL and works on its buffer.
 * getTypeSkill only copies results out, while setSkillUp and restoreSkill save the buffer back to
 * the file.
 */
#include "Classes/GameBLL/SkillBLL.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameObject/HeroAssassin.h"
#include "Classes/GameObject/HeroBow.h"
#include "Classes/GameObject/HeroKnight.h"
#include "Classes/GameObject/HeroMan.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

SkillBLL* SkillBLL::create() {
    return engine::finishCreate(new (std::nothrow) SkillBLL());
}

// The number selects a block of skill records, so it must follow their order in the database. A
// null hero fails all the casts and gives -1.
int SkillBLL::getHeroType(const HeroBase* hero) {
    if (dynamic_cast<const HeroMan*>(hero))
        return 0;
    if (dynamic_cast<const HeroBow*>(hero))
        return 1;
    if (dynamic_cast<const HeroAssassin*>(hero))
        return 2;
    if (dynamic_cast<const HeroKnight*>(hero))
        return 3;
    return -1;
}

void SkillBLL::getHeroSkill(const HeroBase* hero, SkillModel* out, int count) {
    if (!out || count <= 0)
        return;
    const int type = getHeroType(hero);
    if (type < 0) {
        std::memset(static_cast<void*>(out), 0, sizeof(SkillModel) * static_cast<size_t>(count));
        ENGINE_LOG_WARN("skills", "getHeroSkill: the hero has no class of its own; its skills stay empty");
        return;
    }
    getTypeSkill(type, out, count);
}

bool SkillBLL::getTypeSkill(int type, SkillModel* out, int count) {
    if (!out || count <= 0)
        return false;
    // Cleared before the first test that can fail, so on every failure below the caller finds
    // zeroed skills, not old ones.
    std::memset(static_cast<void*>(out), 0, sizeof(SkillModel) * static_cast<size_t>(count));
    if (type < 0) {
        ENGINE_LOG_WARN("skills", "getTypeSkill: hero type %d owns no skills", type);
        return false;
    }
    SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
    if (!store || !store->isLoaded()) {
        ENGINE_LOG_WARN("skills", "getHeroSkill: the skill records cannot be read; the skills stay empty");
        return false;
    }
    bool all = true;
    for (int i = 0; i < count; ++i) {
        // `count` is also the block size: type 2 with count 4 reads records 8 to 11. Asking for
        // fewer skills than a hero owns would shift the start, since count 3 would begin at 6.
        const int index = type * count + i;
        if (index >= SkillModelBLL::recordCount()) {
            ENGINE_LOG_WARN("skills", "getHeroSkill: no skill record %d; skill %d stays empty", index, i);
            all = false;
            // Goes on with the other skills; the result is false, but those found are still filled
            // in.
            continue;
        }
        SkillModel& r = store->modelData[index];
        // Worked out wide and clamped: a damaged record may hold any growth figure.
        const int64_t levelsGained = static_cast<int64_t>(r.level) - 1;
        // Level 1 has the plain base value: base 100 with 20 per level gives 140 at level 3. Power
        // counts the whole level instead, so base 10 with 5 per level gives 25. These writes touch
        // only the store's buffer and are not saved.
        r.damage = saturate::toInt32(r.baseDamage + static_cast<int64_t>(r.damagePerLevel) * levelsGained);
        r.upgradeCost = saturate::toInt32(r.baseCost + static_cast<int64_t>(r.costPerLevel) * levelsGained);
        r.power = saturate::addProduct(r.basePower, r.powerPerLevel, r.level);
        // Copied because the buffer lives only as long as the store.
        std::memcpy(static_cast<void*>(&out[i]), &r, sizeof(SkillModel));
    }
    return all;
}

// Charges nothing: paying the upgrade cost is left to the caller. Level, damage and cost change in
// the buffer first and go out in one save.
bool SkillBLL::setSkillUp(int skillId) {
    SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
    if (!store || !store->isLoaded()) {
        ENGINE_LOG_WARN("skills", "setSkillUp: the skill records cannot be read; skill %d not raised",
                        skillId);
        return false;
    }
    SkillModel* r = store->getSkill(skillId);
    if (!r)
        return false;
    const int level = saturate::toInt32(static_cast<int64_t>(r->level) + 1);
    r->damage = saturate::addProduct(r->baseDamage, r->damagePerLevel, level);
    r->upgradeCost = saturate::addProduct(r->baseCost, r->costPerLevel, level);
    r->level = level;
    return store->saveData();
}

// Overwrites the whole stored record, so a copy taken before setSkillUp undoes the raise. A copy
// from getTypeSkill carries recomputed damage, cost and power, and those are stored as well.
bool SkillBLL::restoreSkill(const SkillModel& record) {
    SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
    if (!store || !store->isLoaded()) {
        ENGINE_LOG_WARN("skills", "restoreSkill: the skill records cannot be read; skill %d not restored",
                        record.id);
        return false;
    }
    SkillModel* r = store->getSkill(record.id);
    if (!r)
        return false;
    std::memcpy(static_cast<void*>(r), &record, sizeof(SkillModel));
    return store->saveData();
}

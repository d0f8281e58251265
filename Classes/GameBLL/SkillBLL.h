#pragma once

#include "Classes/GameBLL/SkillModel.h"
#include "engine/base/RefCounted.h"

class HeroBase;

// The skill rules: hands each hero class its four skill records with values derived from their levels,
// and raises a skill's level when the player upgrades it. Keeps no state; every call opens the skill
// store of the player's game database for that one operation.
class SkillBLL : public engine::RefCounted {
  public:
    // With a deferred release; null only when allocation fails. Code that deletes the object itself
    // constructs it plainly instead.
    static SkillBLL* create();
    SkillBLL() = default;

    // Hero type index of a hero's class: HeroMan 0, HeroBow 1, HeroAssassin 2, HeroKnight 3, else -1.
    [[nodiscard]] static int getHeroType(const HeroBase* hero);

    // Fills `count` records at `out` with the hero's skills (records 4t .. 4t + 3 of the store for hero
    // type t, when count is 4): the damage and the upgrade cost of level L - 1 steps, the power of L steps.
    // The store's copy is changed, the file is not. Records that cannot be filled (a hero of no class, a
    // store that cannot be read, an index past the store) are zeroed, with a log line.
    void getHeroSkill(const HeroBase* hero, SkillModel* out, int count);
    // The same for hero type `type` without a hero (a screen or a state dump that builds no actor). False
    // (logged, the records zeroed) when a record cannot be filled.
    static bool getTypeSkill(int type, SkillModel* out, int count);

    // Raises skill id 1..20 by one level, recomputes its damage and upgrade cost for the new level and
    // saves the store. False (logged) for an id outside 1..20 or a store that cannot be read or saved.
    bool setSkillUp(int skillId);
    // Writes `record` back as skill `record.id` (an upgrade undone when its payment could not be saved).
    // False (logged) for a bad id or a store that cannot be read or saved.
    bool restoreSkill(const SkillModel& record);
};

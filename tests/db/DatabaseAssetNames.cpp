/*
 * Walks the hero, skill, weapon, level, enemy and action file sections of a database and sorts the
 * asset texts in their records by kind. Each fixed-size field goes through text and then, for the
 * sets, through addName, which drops unnamed assets and merges duplicates.
 */
#include "tests/db/DatabaseAssetNames.h"

#include <cstring>

#include "tests/db/FactoryDatabase.h"

namespace {

// A field filled to its last byte has no terminator, so the length is bounded by the array size N,
// deduced from the argument: a 4-byte field holding "abcd" gives all four characters.
template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

void addName(std::set<std::string>& names, const std::string& name) {
    if (!name.empty() && name != "null") {
        names.insert(name);
    }
}

}  // namespace

DatabaseAssetNames DatabaseAssetNames::collect(const std::vector<uint8_t>& database) {
    DatabaseAssetNames names;
    const FactoryDatabase db(database);
    // An incomplete database is not read at all; the result stays empty.
    if (!db.complete()) {
        return names;
    }
    for (const HeroModel& h : db.all<HeroModel>(kHeroSection)) {
        addName(names.pictures, text(h.battlePortrait));
        addName(names.pictures, text(h.portrait));
        addName(names.pictures, text(h.attackButtonPicture));
        addName(names.effectMovements, text(h.hitEffectMovement));
    }
    for (const SkillModel& s : db.all<SkillModel>(kSkillSection)) {
        addName(names.pictures, text(s.icon));
    }
    for (const Weapon& w : db.all<Weapon>(kWeaponSection)) {
        addName(names.pictures, text(w.picture));
    }
    for (const LevelModel& l : db.all<LevelModel>(kLevelSection)) {
        addName(names.pictures, text(l.background));
    }
    for (const EnemyModel& e : db.all<EnemyModel>(kEnemySection)) {
        addName(names.spriteFrames, text(e.bulletPicture));
        addName(names.effectMovements, text(e.explosionEffect));
    }
    int id = 0;
    for (const ActionFileModel& a : db.all<ActionFileModel>(kActionFileSection)) {
        Armature armature;
        // The id is the record's position counted from 1, not a value read from it, so the section
        // has to be in id order.
        armature.actionFileId = ++id;
        armature.file = text(a.armatureFile);
        armature.name = text(a.armatureName);
        addName(armature.frameEvents, text(a.hitEvent));
        addName(armature.frameEvents, text(a.hitDownEvent));
        // The list holds pointers to whole arrays, so text still sees the field size; this needs
        // all sixteen fields to have the same length.
        for (const auto* move :
             {&a.idleMove, &a.attackMove1, &a.attackMove2, &a.attackMove3, &a.attackMove4, &a.attackMove5,
              &a.runMove, &a.hurtMove1, &a.hurtMove2, &a.hurtMove3, &a.knockDownMove, &a.dieMove,
              &a.skillMove1, &a.skillMove2, &a.skillMove3, &a.skillMove4}) {
            addName(armature.movements, text(*move));
        }
        names.armatures.push_back(std::move(armature));
    }
    return names;
}

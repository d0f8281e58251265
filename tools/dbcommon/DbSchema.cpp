/*
 * Describes how the records of each database section appear as table columns: the column's name,
 * its type, and where its bytes lie in the record struct. Three macros take names and offsets from
 * the structs themselves, so the description follows a change of struct layout. The list is built
 * once, on the first call of sections(), and find() searches that same list. DesignTable and
 * dbbuild work from it, so the order of columns here is also the order of cells in the text
 * tables.
 */
#include "tools/dbcommon/DbSchema.h"

// The member's name becomes the column name, which the header line of the text table must repeat
// exactly; renaming the member therefore means changing the table too. The width is a fixed 4, so
// the member must be a 32-bit integer.
#define I32(Record, field)                                    \
    ColumnSpec {                                              \
#field, ColumnType::Int32, offsetof(Record, field), 4 \
    }
// As with I32, the width is not taken from the struct: the member must be a 4-byte float, since
// reading copies exactly that many bytes into it.
#define F32(Record, field)                                      \
    ColumnSpec {                                                \
#field, ColumnType::Float32, offsetof(Record, field), 4 \
    }
// The width is the size of the member, so it must be a char array and not a pointer. One byte is
// kept for the NUL: an array of 32 takes at most 31 bytes of text.
#define TEXT(Record, field)                                                      \
    ColumnSpec {                                                                 \
#field, ColumnType::Text, offsetof(Record, field), sizeof(Record::field) \
    }

namespace {

// A struct member left out of these lists is not shown as a column, and reading a table leaves its
// bytes zero. A new member needs an entry here and a cell in the header and in each record line of
// its table.
std::vector<SectionSchema> buildSchema() {
    std::vector<SectionSchema> all;
    all.push_back(
        {kPlayerSection,
         {I32(PlayerModel, gold), I32(PlayerModel, diamonds), I32(PlayerModel, pickedHeroes),
          I32(PlayerModel, boughtHeroes), I32(PlayerModel, openLevel), I32(PlayerModel, openBossLevel)}});
    // Positions and movements are plain text at this level: reading checks their escapes and
    // length, but not what they say.
    all.push_back({kHeroSection,
                   {I32(HeroModel, id),
                    TEXT(HeroModel, name),
                    TEXT(HeroModel, battlePortrait),
                    TEXT(HeroModel, portrait),
                    TEXT(HeroModel, attackButtonPicture),
                    I32(HeroModel, actionFile),
                    I32(HeroModel, level),
                    I32(HeroModel, power),
                    I32(HeroModel, baseHealth),
                    I32(HeroModel, health),
                    I32(HeroModel, maxHealth),
                    I32(HeroModel, healthBonus),
                    I32(HeroModel, healthPerLevel),
                    TEXT(HeroModel, healthBarPosition),
                    I32(HeroModel, healthBarWidth),
                    I32(HeroModel, experience),
                    I32(HeroModel, experienceNeeded),
                    I32(HeroModel, attackDistance),
                    I32(HeroModel, baseAttack),
                    I32(HeroModel, attack),
                    I32(HeroModel, attackBonus),
                    I32(HeroModel, attackPerLevel),
                    I32(HeroModel, baseDefence),
                    I32(HeroModel, defence),
                    I32(HeroModel, defenceBonus),
                    I32(HeroModel, defencePerLevel),
                    F32(HeroModel, baseCritical),
                    F32(HeroModel, critical),
                    F32(HeroModel, criticalBonus),
                    F32(HeroModel, moveSpeed),
                    TEXT(HeroModel, hitEffectMovement),
                    I32(HeroModel, price)}});
    // The times around an attack are text columns here, so a cell that is not a number still
    // passes the table reader.
    all.push_back({kEnemySection,
                   {I32(EnemyModel, id),
                    TEXT(EnemyModel, bulletPicture),
                    I32(EnemyModel, bulletSpins),
                    TEXT(EnemyModel, bulletStartOffset),
                    TEXT(EnemyModel, bulletEndOffset),
                    I32(EnemyModel, kind),
                    I32(EnemyModel, quality),
                    TEXT(EnemyModel, healthBarPosition),
                    I32(EnemyModel, healthBarWidth),
                    I32(EnemyModel, actionFile),
                    I32(EnemyModel, level),
                    I32(EnemyModel, attackDistance),
                    TEXT(EnemyModel, chaseTime),
                    TEXT(EnemyModel, idleAfterAttack),
                    TEXT(EnemyModel, idleBeforeAttack),
                    I32(EnemyModel, baseHealth),
                    I32(EnemyModel, health),
                    I32(EnemyModel, maxHealth),
                    I32(EnemyModel, healthPerLevel),
                    I32(EnemyModel, baseAttack),
                    I32(EnemyModel, attack),
                    I32(EnemyModel, attackPerLevel),
                    I32(EnemyModel, defence),
                    F32(EnemyModel, moveSpeed),
                    I32(EnemyModel, experience),
                    I32(EnemyModel, dropLevel),
                    TEXT(EnemyModel, explosionEffect)}});
    // dbbuild looks for the script column by its name, so renaming that member without changing
    // the search would leave the level scripts unchecked.
    all.push_back({kLevelSection,
                   {I32(LevelModel, id), F32(LevelModel, groundHeight), I32(LevelModel, width),
                    TEXT(LevelModel, background), TEXT(LevelModel, script)}});
    // The day is not stored. Offset and width 0 mean that it takes no bytes, and reading only
    // checks that the third record says 3.
    all.push_back({kDayRewardSection, {{"day", ColumnType::Row, 0, 0}, TEXT(DayRewardModel, rewards)}});
    // The two cooldown columns are floats, so 2.5 is accepted there; in an integer column the
    // parse would stop at the point and the cell would be refused.
    all.push_back(
        {kSkillSection,
         {I32(SkillModel, id), TEXT(SkillModel, name), I32(SkillModel, basePower), I32(SkillModel, power),
          I32(SkillModel, powerPerLevel), F32(SkillModel, cooldownLeft), F32(SkillModel, cooldown),
          I32(SkillModel, reach), TEXT(SkillModel, icon), I32(SkillModel, level), I32(SkillModel, hits),
          I32(SkillModel, baseDamage), I32(SkillModel, damage), I32(SkillModel, damagePerLevel),
          I32(SkillModel, baseCost), I32(SkillModel, upgradeCost), I32(SkillModel, costPerLevel)}});
    // The id is the record's position, as with the day above, so moving a row means renumbering
    // the rows it passes.
    all.push_back(
        {kActionFileSection, {{"id", ColumnType::Row, 0, 0},       TEXT(ActionFileModel, armatureFile),
                              TEXT(ActionFileModel, armatureName), TEXT(ActionFileModel, hitDownEvent),
                              TEXT(ActionFileModel, hitEvent),     TEXT(ActionFileModel, idleMove),
                              TEXT(ActionFileModel, attackMove1),  TEXT(ActionFileModel, attackMove2),
                              TEXT(ActionFileModel, attackMove3),  TEXT(ActionFileModel, attackMove4),
                              TEXT(ActionFileModel, attackMove5),  TEXT(ActionFileModel, runMove),
                              TEXT(ActionFileModel, hurtMove1),    TEXT(ActionFileModel, hurtMove2),
                              TEXT(ActionFileModel, hurtMove3),    TEXT(ActionFileModel, knockDownMove),
                              TEXT(ActionFileModel, dieMove),      TEXT(ActionFileModel, skillMove1),
                              TEXT(ActionFileModel, skillMove2),   TEXT(ActionFileModel, skillMove3),
                              TEXT(ActionFileModel, skillMove4)}});
    all.push_back(
        {kWeaponSection,
         {I32(Weapon, id), TEXT(Weapon, name), I32(Weapon, slot), I32(Weapon, grade), TEXT(Weapon, picture),
          I32(Weapon, basePrice), F32(Weapon, priceFactor), I32(Weapon, maxLevel), I32(Weapon, attackBonus),
          I32(Weapon, defenceBonus), I32(Weapon, healthBonus), F32(Weapon, criticalBonus),
          F32(Weapon, bonusGrowth), I32(Weapon, minDropLevel), F32(Weapon, dropChance)}});
    return all;
}

}  // namespace

// The local static is built on first use, even with several threads calling, and lives until the
// program ends, so references to it stay valid.
const std::vector<SectionSchema>& DbSchema::sections() {
    static const std::vector<SectionSchema> schema = buildSchema();
    return schema;
}

// Exact, case-sensitive match. The pointer leads into the static list, so the caller must not free
// it.
const SectionSchema* DbSchema::find(std::string_view name) {
    for (const SectionSchema& s : sections()) {
        if (name == s.section.name) {
            return &s;
        }
    }
    return nullptr;
}

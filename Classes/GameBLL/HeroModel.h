#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One hero slot of the game database (five records, hero index 0..4, id = index + 1). Design fields come
// from the factory file and never change; progress fields are saved as the player advances; derived fields
// are recomputed from the other two kinds before use, whatever the file holds in them.
// Texts are NUL-terminated and padded with zero bytes to their width.
struct HeroModel {
    int32_t id;                     // design: index + 1
    char name[32];                  // design: display name (UTF-8)
    char battlePortrait[128];       // design: picture of the battle interface portrait
    char portrait[128];             // design: picture on the equipment and upgrade screens
    char attackButtonPicture[128];  // design: normal and pressed picture of the attack button
    int32_t actionFile;             // design: 1-based id of the hero's ActionFileModel
    int32_t level;                  // progress: current level
    int32_t power;                  // derived: fighting power
    int32_t baseHealth;             // design: health at level 0 without equipment
    int32_t health;                 // derived: current health, falls during a battle
    int32_t maxHealth;              // derived: baseHealth + level * healthPerLevel + healthBonus
    int32_t healthBonus;            // progress: from worn equipment
    int32_t healthPerLevel;         // design
    char healthBarPosition[128];    // design: point text "{x,y}", the bar's place on the hero, points
    int32_t healthBarWidth;         // design: displayed bar width, points
    int32_t experience;             // progress: experience toward the next level
    int32_t experienceNeeded;       // derived
    int32_t attackDistance;         // design: horizontal reach of the behaviour tree's attack, points
    int32_t baseAttack;             // design
    int32_t attack;                 // derived: baseAttack + level * attackPerLevel + attackBonus
    int32_t attackBonus;            // progress: from worn equipment
    int32_t attackPerLevel;         // design
    int32_t baseDefence;            // design
    int32_t defence;                // derived: baseDefence + level * defencePerLevel + defenceBonus
    int32_t defenceBonus;           // progress: from worn equipment
    int32_t defencePerLevel;        // design
    float baseCritical;             // design: critical value, percent
    float critical;                 // derived: baseCritical + criticalBonus
    float criticalBonus;            // progress: from worn equipment, percent
    float moveSpeed;                // design: points per movement step of the behaviour tree
    int32_t reserved;               // never read or written; carried through every save
    char hitEffectMovement[128];    // design: movement of the shared effect armature shown on a struck enemy
    int32_t price;                  // design: diamonds to buy the hero
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(HeroModel) == 780);
static_assert(offsetof(HeroModel, id) == 0);
static_assert(offsetof(HeroModel, name) == 4);
static_assert(offsetof(HeroModel, battlePortrait) == 36);
static_assert(offsetof(HeroModel, portrait) == 164);
static_assert(offsetof(HeroModel, attackButtonPicture) == 292);
static_assert(offsetof(HeroModel, actionFile) == 420);
static_assert(offsetof(HeroModel, level) == 424);
static_assert(offsetof(HeroModel, power) == 428);
static_assert(offsetof(HeroModel, baseHealth) == 432);
static_assert(offsetof(HeroModel, health) == 436);
static_assert(offsetof(HeroModel, maxHealth) == 440);
static_assert(offsetof(HeroModel, healthBonus) == 444);
static_assert(offsetof(HeroModel, healthPerLevel) == 448);
static_assert(offsetof(HeroModel, healthBarPosition) == 452);
static_assert(offsetof(HeroModel, healthBarWidth) == 580);
static_assert(offsetof(HeroModel, experience) == 584);
static_assert(offsetof(HeroModel, experienceNeeded) == 588);
static_assert(offsetof(HeroModel, attackDistance) == 592);
static_assert(offsetof(HeroModel, baseAttack) == 596);
static_assert(offsetof(HeroModel, attack) == 600);
static_assert(offsetof(HeroModel, attackBonus) == 604);
static_assert(offsetof(HeroModel, attackPerLevel) == 608);
static_assert(offsetof(HeroModel, baseDefence) == 612);
static_assert(offsetof(HeroModel, defence) == 616);
static_assert(offsetof(HeroModel, defenceBonus) == 620);
static_assert(offsetof(HeroModel, defencePerLevel) == 624);
static_assert(offsetof(HeroModel, baseCritical) == 628);
static_assert(offsetof(HeroModel, critical) == 632);
static_assert(offsetof(HeroModel, criticalBonus) == 636);
static_assert(offsetof(HeroModel, moveSpeed) == 640);
static_assert(offsetof(HeroModel, reserved) == 644);
static_assert(offsetof(HeroModel, hitEffectMovement) == 648);
static_assert(offsetof(HeroModel, price) == 776);

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One enemy kind of the game database (16 records, enemy index 0..15). Read-only design data; an enemy
// works on its own copy, whose level and derived fields are written when it is created.
// Texts are NUL-terminated and padded with zero bytes; "point text" is "{x,y}".
struct EnemyModel {
    int32_t id;                   // enemy id; names its sounds ("sound/enemy_<id>_beattack.mp3")
    uint8_t reserved0[64];        // not read
    char bulletPicture[128];      // sprite-frame name of a ranged enemy's projectile
    int32_t bulletSpins;          // 1: the projectile turns once (-360 degrees in 0.3 s) at launch
    char bulletStartOffset[128];  // point text: projectile start, relative to the enemy, points
    char bulletEndOffset[128];    // point text: added to the projectile's end point, points
    int32_t kind;                 // 0 melee, 1 ranged (index 11: cannon), 2 boss
    int32_t quality;              // 0 ordinary, 1 purple sign, 2 red sign
    char healthBarPosition[128];  // point text; its y is also the height of the body box, points
    int32_t healthBarWidth;       // displayed bar width, points
    int32_t actionFile;           // 1-based id of the enemy's ActionFileModel
    int32_t level;                // overwritten from the level script when the enemy is created
    int32_t attackDistance;       // base attack distance; for ranged kinds also the shot's flight, points
    char chaseTime[128];          // point text "{min,max}", seconds of a chase (and idle after it)
    char idleAfterAttack[128];    // point text "{min,max}", seconds
    char idleBeforeAttack[128];   // point text "{min,max}", seconds
    int32_t baseHealth;
    int32_t health;     // derived at creation; above 0 means alive
    int32_t maxHealth;  // derived
    int32_t healthPerLevel;
    int32_t baseAttack;
    int32_t attack;  // derived
    int32_t attackPerLevel;
    int32_t defence;
    float moveSpeed;            // points per movement step of the behaviour tree
    int32_t experience;         // given to every hero of the battle when this enemy dies
    int32_t dropLevel;          // raised by level / 2 at creation; sets gold and equipment drops
    char explosionEffect[128];  // effect movement played where a cannon shell lands
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(EnemyModel) == 1164);
static_assert(offsetof(EnemyModel, id) == 0);
static_assert(offsetof(EnemyModel, reserved0) == 4);
static_assert(offsetof(EnemyModel, bulletPicture) == 68);
static_assert(offsetof(EnemyModel, bulletSpins) == 196);
static_assert(offsetof(EnemyModel, bulletStartOffset) == 200);
static_assert(offsetof(EnemyModel, bulletEndOffset) == 328);
static_assert(offsetof(EnemyModel, kind) == 456);
static_assert(offsetof(EnemyModel, quality) == 460);
static_assert(offsetof(EnemyModel, healthBarPosition) == 464);
static_assert(offsetof(EnemyModel, healthBarWidth) == 592);
static_assert(offsetof(EnemyModel, actionFile) == 596);
static_assert(offsetof(EnemyModel, level) == 600);
static_assert(offsetof(EnemyModel, attackDistance) == 604);
static_assert(offsetof(EnemyModel, chaseTime) == 608);
static_assert(offsetof(EnemyModel, idleAfterAttack) == 736);
static_assert(offsetof(EnemyModel, idleBeforeAttack) == 864);
static_assert(offsetof(EnemyModel, baseHealth) == 992);
static_assert(offsetof(EnemyModel, health) == 996);
static_assert(offsetof(EnemyModel, maxHealth) == 1000);
static_assert(offsetof(EnemyModel, healthPerLevel) == 1004);
static_assert(offsetof(EnemyModel, baseAttack) == 1008);
static_assert(offsetof(EnemyModel, attack) == 1012);
static_assert(offsetof(EnemyModel, attackPerLevel) == 1016);
static_assert(offsetof(EnemyModel, defence) == 1020);
static_assert(offsetof(EnemyModel, moveSpeed) == 1024);
static_assert(offsetof(EnemyModel, experience) == 1028);
static_assert(offsetof(EnemyModel, dropLevel) == 1032);
static_assert(offsetof(EnemyModel, explosionEffect) == 1036);

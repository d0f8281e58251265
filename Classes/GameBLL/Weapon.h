#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One equipment kind of the game database (30 records, id = index + 1). Read-only design data; the
// inventory copies what it needs when an item is gained.
struct Weapon {
    int32_t id;            // 1..30
    char name[64];         // display name (UTF-8)
    int32_t slot;          // 1-based equipment slot; a hero wears at most one item per slot
    int32_t grade;         // 1..4; the lottery draws by grade
    char picture[128];     // icon and drop picture
    int32_t basePrice;     // gold
    float priceFactor;     // next upgrade price = basePrice * priceFactor + basePrice
    int32_t maxLevel;      // highest upgrade level
    int32_t attackBonus;   // added to the wearer's attack bonus (hero record offset 604)
    int32_t defenceBonus;  // added to the wearer's defence bonus (offset 620)
    int32_t healthBonus;   // added to the wearer's health bonus (offset 444)
    float criticalBonus;   // added to the wearer's critical bonus (offset 636), percent
    float bonusGrowth;     // percent by which every non-zero bonus grows per upgrade
    int32_t minDropLevel;  // drops only from enemies whose drop level is at least this
    float dropChance;      // percent, compared with a roll in 0..100 (a boss level rolls 100)
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(Weapon) == 244);
static_assert(offsetof(Weapon, id) == 0);
static_assert(offsetof(Weapon, name) == 4);
static_assert(offsetof(Weapon, slot) == 68);
static_assert(offsetof(Weapon, grade) == 72);
static_assert(offsetof(Weapon, picture) == 76);
static_assert(offsetof(Weapon, basePrice) == 204);
static_assert(offsetof(Weapon, priceFactor) == 208);
static_assert(offsetof(Weapon, maxLevel) == 212);
static_assert(offsetof(Weapon, attackBonus) == 216);
static_assert(offsetof(Weapon, defenceBonus) == 220);
static_assert(offsetof(Weapon, healthBonus) == 224);
static_assert(offsetof(Weapon, criticalBonus) == 228);
static_assert(offsetof(Weapon, bonusGrowth) == 232);
static_assert(offsetof(Weapon, minDropLevel) == 236);
static_assert(offsetof(Weapon, dropChance) == 240);

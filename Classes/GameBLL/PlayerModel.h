#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The player's purse and unlocks: the one record at byte 0 of the game database. The record is read and
// written as raw bytes of the file, so its layout is fixed and checked below.
struct PlayerModel {
    int32_t gold;           // gold coins owned
    int32_t diamonds;       // diamonds owned
    int32_t reserved;       // never read or written; carried through every save
    int32_t pickedHeroes;   // bit i set: hero index i is picked for the next battle
    int32_t boughtHeroes;   // bit i set: hero index i is owned
    int32_t openLevel;      // highest normal level id won (levels with index <= this are open)
    int32_t openBossLevel;  // the same for the boss level map
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(PlayerModel) == 28);
static_assert(offsetof(PlayerModel, gold) == 0);
static_assert(offsetof(PlayerModel, diamonds) == 4);
static_assert(offsetof(PlayerModel, reserved) == 8);
static_assert(offsetof(PlayerModel, pickedHeroes) == 12);
static_assert(offsetof(PlayerModel, boughtHeroes) == 16);
static_assert(offsetof(PlayerModel, openLevel) == 20);
static_assert(offsetof(PlayerModel, openBossLevel) == 24);

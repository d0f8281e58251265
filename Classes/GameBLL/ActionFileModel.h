#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Which armature an actor shows and which of its movements and frame events mean what (21 records,
// id 1..21 at index id - 1). Every text is NUL-terminated and 128 bytes wide; "null" means the actor has
// no such movement.
struct ActionFileModel {
    static constexpr size_t kTextWidth = 128;

    uint8_t header[36];      // not read; carried unchanged
    char armatureFile[128];  // armature description file, e.g. "guge/<name>.csb"
    char armatureName[128];  // armature to create; its sheet is "guge/<name>0.png"
    char hitDownEvent[128];  // frame event that delivers a knock-down hit
    char hitEvent[128];      // frame event that delivers a normal hit
    char idleMove[128];
    char attackMove1[128];  // first step of every attack chain
    char attackMove2[128];
    char attackMove3[128];
    char attackMove4[128];
    char attackMove5[128];
    char runMove[128];
    char reserved[128];  // not read
    char hurtMove1[128];
    char hurtMove2[128];  // enemies pick it at random instead of hurtMove1
    char hurtMove3[128];
    char knockDownMove[128];
    char dieMove[128];
    char skillMove1[128];  // skill A (enemies: their special attack)
    char skillMove2[128];
    char skillMove3[128];
    char skillMove4[128];
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(ActionFileModel) == 2724);
static_assert(offsetof(ActionFileModel, header) == 0);
static_assert(offsetof(ActionFileModel, armatureFile) == 36);
static_assert(offsetof(ActionFileModel, armatureName) == 164);
static_assert(offsetof(ActionFileModel, hitDownEvent) == 292);
static_assert(offsetof(ActionFileModel, hitEvent) == 420);
static_assert(offsetof(ActionFileModel, idleMove) == 548);
static_assert(offsetof(ActionFileModel, attackMove1) == 676);
static_assert(offsetof(ActionFileModel, attackMove2) == 804);
static_assert(offsetof(ActionFileModel, attackMove3) == 932);
static_assert(offsetof(ActionFileModel, attackMove4) == 1060);
static_assert(offsetof(ActionFileModel, attackMove5) == 1188);
static_assert(offsetof(ActionFileModel, runMove) == 1316);
static_assert(offsetof(ActionFileModel, reserved) == 1444);
static_assert(offsetof(ActionFileModel, hurtMove1) == 1572);
static_assert(offsetof(ActionFileModel, hurtMove2) == 1700);
static_assert(offsetof(ActionFileModel, hurtMove3) == 1828);
static_assert(offsetof(ActionFileModel, knockDownMove) == 1956);
static_assert(offsetof(ActionFileModel, dieMove) == 2084);
static_assert(offsetof(ActionFileModel, skillMove1) == 2212);
static_assert(offsetof(ActionFileModel, skillMove2) == 2340);
static_assert(offsetof(ActionFileModel, skillMove3) == 2468);
static_assert(offsetof(ActionFileModel, skillMove4) == 2596);

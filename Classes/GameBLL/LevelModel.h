#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One level of the game database (50 records, id = index + 1).
struct LevelModel {
    int32_t id;             // level id: victory rewards and the next level's unlock use it
    uint8_t reserved[164];  // not read
    float groundHeight;     // y at which spawned enemies stand, points
    int32_t width;          // map width, points
    char background[132];   // picture tiled along the map, every other tile mirrored
    // Enemy waves: map segments split by '#', groups by '@', entries by '-'; an entry is
    // "{{enemyIndex,level},{count,mode}}" with mode 1 in screen with an entrance effect, 2 from the left
    // edge, 3 from the right edge, anything else in screen without effect.
    char script[2048];
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(LevelModel) == 2356);
static_assert(offsetof(LevelModel, id) == 0);
static_assert(offsetof(LevelModel, reserved) == 4);
static_assert(offsetof(LevelModel, groundHeight) == 168);
static_assert(offsetof(LevelModel, width) == 172);
static_assert(offsetof(LevelModel, background) == 176);
static_assert(offsetof(LevelModel, script) == 308);

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The reward of one sign-in day (7 records, day d at index d - 1).
struct DayRewardModel {
    uint8_t reserved[68];  // not read
    // "key=value" entries joined by '&'; keys "AddGoldCount", "AddDiamondCount", "AddEquipmentID".
    char rewards[128];
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(DayRewardModel) == 196);
static_assert(offsetof(DayRewardModel, reserved) == 0);
static_assert(offsetof(DayRewardModel, rewards) == 68);

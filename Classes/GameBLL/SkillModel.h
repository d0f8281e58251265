#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One hero skill of the game database (20 records, id 1..20 at index id - 1; records 4c..4c+3 are skills
// A..D of hero index c). Only the level is progress; derived fields are recomputed on the reader's copy.
struct SkillModel {
    int32_t id;     // 1..20
    char name[36];  // NUL-terminated UTF-8; bytes after the terminator are not read
    int32_t basePower;
    int32_t power;  // derived: basePower + level * powerPerLevel
    int32_t powerPerLevel;
    float cooldownLeft;    // seconds until usable again (counted down on the hero's copy)
    float cooldown;        // seconds after each use
    uint8_t reserved0[4];  // not read
    int32_t reach;         // horizontal travel of the skill's projectile or effect, points
    char icon[128];        // picture of the skill button and the upgrade screen
    int32_t level;         // progress: +1 per upgrade
    uint8_t reserved1[4];  // not read
    int32_t hits;          // damage and attack are divided by it for each hit
    int32_t baseDamage;
    int32_t damage;  // derived: baseDamage + (level - 1) * damagePerLevel
    int32_t damagePerLevel;
    int32_t baseCost;
    int32_t upgradeCost;  // derived: baseCost + (level - 1) * costPerLevel, gold
    int32_t costPerLevel;
    uint8_t reserved2[256];  // not read
};

static_assert(std::endian::native == std::endian::little, "the game database is little-endian");
static_assert(sizeof(SkillModel) == 488);
static_assert(offsetof(SkillModel, id) == 0);
static_assert(offsetof(SkillModel, name) == 4);
static_assert(offsetof(SkillModel, basePower) == 40);
static_assert(offsetof(SkillModel, power) == 44);
static_assert(offsetof(SkillModel, powerPerLevel) == 48);
static_assert(offsetof(SkillModel, cooldownLeft) == 52);
static_assert(offsetof(SkillModel, cooldown) == 56);
static_assert(offsetof(SkillModel, reserved0) == 60);
static_assert(offsetof(SkillModel, reach) == 64);
static_assert(offsetof(SkillModel, icon) == 68);
static_assert(offsetof(SkillModel, level) == 196);
static_assert(offsetof(SkillModel, reserved1) == 200);
static_assert(offsetof(SkillModel, hits) == 204);
static_assert(offsetof(SkillModel, baseDamage) == 208);
static_assert(offsetof(SkillModel, damage) == 212);
static_assert(offsetof(SkillModel, damagePerLevel) == 216);
static_assert(offsetof(SkillModel, baseCost) == 220);
static_assert(offsetof(SkillModel, upgradeCost) == 224);
static_assert(offsetof(SkillModel, costPerLevel) == 228);
static_assert(offsetof(SkillModel, reserved2) == 232);

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One owned piece of equipment as stored in the inventory file: 256 bytes, little-endian, no padding.
// Made from its equipment kind (Weapon) when gained, then changed on its own.
struct EquipmentLocalModel {
    int32_t serial;        // inventory size when the piece was added; not read afterwards
    int32_t wearer;        // hero id (hero index + 1) wearing it; 0 when nobody does
    char name[64];         // copied from the kind (UTF-8, zero-filled)
    int32_t kind;          // equipment id 1..30 it was made from
    int32_t level;         // upgrade level, 1 when gained
    int32_t maxLevel;      // copied from the kind
    int32_t wornOrder;     // > 0 worn; <= 0 in the backpack (renumbered -1, -2, ... and 1, 2, ...)
    int32_t sellPrice;     // gold paid when sold
    int32_t upgradePrice;  // gold needed for the next upgrade
    char picture[128];     // image path copied from the kind (zero-filled)
    int32_t slot;          // equipment slot; a hero wears at most one piece per slot
    int32_t basePrice;     // copied from the kind
    float priceFactor;     // copied from the kind
    float growth;          // percent by which each non-zero bonus grows per upgrade
    int32_t attackBonus;
    int32_t defenceBonus;
    int32_t healthBonus;
    float criticalBonus;  // percent

    [[nodiscard]] bool isWorn() const { return wornOrder > 0; }
};

static_assert(std::endian::native == std::endian::little, "the inventory file is little-endian");
static_assert(sizeof(EquipmentLocalModel) == 256);
static_assert(offsetof(EquipmentLocalModel, wearer) == 4);
static_assert(offsetof(EquipmentLocalModel, name) == 8);
static_assert(offsetof(EquipmentLocalModel, kind) == 72);
static_assert(offsetof(EquipmentLocalModel, level) == 76);
static_assert(offsetof(EquipmentLocalModel, maxLevel) == 80);
static_assert(offsetof(EquipmentLocalModel, wornOrder) == 84);
static_assert(offsetof(EquipmentLocalModel, sellPrice) == 88);
static_assert(offsetof(EquipmentLocalModel, upgradePrice) == 92);
static_assert(offsetof(EquipmentLocalModel, picture) == 96);
static_assert(offsetof(EquipmentLocalModel, slot) == 224);
static_assert(offsetof(EquipmentLocalModel, basePrice) == 228);
static_assert(offsetof(EquipmentLocalModel, priceFactor) == 232);
static_assert(offsetof(EquipmentLocalModel, growth) == 236);
static_assert(offsetof(EquipmentLocalModel, attackBonus) == 240);
static_assert(offsetof(EquipmentLocalModel, defenceBonus) == 244);
static_assert(offsetof(EquipmentLocalModel, healthBonus) == 248);
static_assert(offsetof(EquipmentLocalModel, criticalBonus) == 252);

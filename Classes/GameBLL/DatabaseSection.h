#pragma once

#include <array>
#include <cstddef>

#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/DayRewardModel.h"
#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/LevelModel.h"
#include "Classes/GameBLL/PlayerModel.h"
#include "Classes/GameBLL/SkillModel.h"
#include "Classes/GameBLL/Weapon.h"

// Where each table sits in the game database file ("data.apm", factory copy "data/data.db"). The file has
// no header: it is these eight sections back to back, each an array of fixed-size records.
struct DatabaseSection {
    const char* name;   // table name, also the design table's file stem in res/design/
    size_t offset;      // bytes from the start of the file
    size_t recordSize;  // bytes per record
    size_t count;       // records in the section

    [[nodiscard]] constexpr size_t size() const { return recordSize * count; }
    [[nodiscard]] constexpr size_t end() const { return offset + size(); }
};

inline constexpr DatabaseSection kPlayerSection{"player", 0, sizeof(PlayerModel), 1};
inline constexpr DatabaseSection kHeroSection{"hero", 28, sizeof(HeroModel), 5};
inline constexpr DatabaseSection kEnemySection{"enemy", 3928, sizeof(EnemyModel), 16};
inline constexpr DatabaseSection kLevelSection{"level", 22552, sizeof(LevelModel), 50};
inline constexpr DatabaseSection kDayRewardSection{"dayreward", 140352, sizeof(DayRewardModel), 7};
inline constexpr DatabaseSection kSkillSection{"skill", 141724, sizeof(SkillModel), 20};
inline constexpr DatabaseSection kActionFileSection{"actionfile", 151484, sizeof(ActionFileModel), 21};
inline constexpr DatabaseSection kWeaponSection{"weapon", 208688, sizeof(Weapon), 30};

// In file order.
inline constexpr std::array<DatabaseSection, 8> kDatabaseSections{
    kPlayerSection,    kHeroSection,  kEnemySection,      kLevelSection,
    kDayRewardSection, kSkillSection, kActionFileSection, kWeaponSection,
};

// Size of the whole file in bytes.
inline constexpr size_t kDatabaseSize = 216008;

static_assert(kPlayerSection.end() == kHeroSection.offset);
static_assert(kHeroSection.end() == kEnemySection.offset);
static_assert(kEnemySection.end() == kLevelSection.offset);
static_assert(kLevelSection.end() == kDayRewardSection.offset);
static_assert(kDayRewardSection.end() == kSkillSection.offset);
static_assert(kSkillSection.end() == kActionFileSection.offset);
static_assert(kActionFileSection.end() == kWeaponSection.offset);
static_assert(kWeaponSection.end() == kDatabaseSize);

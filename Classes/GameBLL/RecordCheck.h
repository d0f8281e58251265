#pragma once

#include <cstddef>
#include <string>

struct ActionFileModel;
struct DayRewardModel;
struct EnemyModel;
struct HeroModel;
struct LevelModel;
struct PlayerModel;
struct SkillModel;
struct Weapon;

// Checks of one database record for values that no design and no play can produce: ids other than the
// record's place, levels and counts outside their ranges, bit masks with unknown bits, floats that are not
// finite, texts that run to the end of their field without a terminator. Each check puts the record in a
// safe form in place (the value clamped to its range or reset, the text ended at its last byte) and returns
// what it found ("level 2147483647 not in 1..9999; name has no terminator"), empty when the record is whole.
namespace RecordCheck {

// Highest level a hero, an enemy or a skill can hold.
inline constexpr int kMaxLevel = 9999;

std::string check(PlayerModel& record, int index);
std::string check(HeroModel& record, int index);
std::string check(EnemyModel& record, int index);
std::string check(LevelModel& record, int index);
std::string check(DayRewardModel& record, int index);
std::string check(SkillModel& record, int index);
std::string check(ActionFileModel& record, int index);
std::string check(Weapon& record, int index);

// Checks every record of a whole database file image (kDatabaseSize bytes or more; `bytes` is not
// changed). Returns the faults of the first damaged records as "hero record 2: ...", empty when every
// record is whole.
std::string checkDatabase(const std::string& bytes);

}  // namespace RecordCheck

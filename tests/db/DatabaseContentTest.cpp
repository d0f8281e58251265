// Checks on the factory game database the build generated: its size and layout, the ids the game relies on,
// and that every reference between records resolves.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/db/DatabaseAssetNames.h"
#include "tests/db/FactoryDatabase.h"

namespace {

// Copies a fixed-width field up to its NUL. strnlen stops at N, so a field with no NUL gives all N
// bytes instead of reading into the next field, and the returned string stays valid after the
// record is gone.
template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Each TEST_F gets a fresh fixture object and so its own read of the file. No test can see changes
// made by another.
class FactoryDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. The bodies read at section
        // offsets that a short file would not contain.
        ASSERT_TRUE(db_.complete()) << FactoryDatabase::factoryPath() << " holds " << db_.bytes().size()
                                    << " bytes, expected " << kDatabaseSize;
    }
    const FactoryDatabase db_{FactoryDatabase::readFile(FactoryDatabase::factoryPath())};
};

// Cuts at each separator and keeps empty parts: "a,,b" gives three parts and "" gives one empty
// part, so the result is never an empty vector. The parts are views into the caller's text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = s.find(separator, start);
        parts.push_back(
            s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// from_chars stops at the first character it cannot use, so success also requires that it reached
// the end. "12x" fails although `out` is already 12; a leading space or '+' and a value beyond int
// fail too. Use `out` only when this returns true.
bool parseInt(std::string_view s, int& out) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && result.ec == std::errc() && result.ptr == s.data() + s.size();
}

// Follows the same whole-text rule as parseInt. from_chars ignores the locale, so the decimal
// separator is a point on every machine that runs the tests.
bool parseFloat(std::string_view s, float& out) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && result.ec == std::errc() && result.ptr == s.data() + s.size();
}

// "{x,y}" with two decimal numbers and nothing else.
std::optional<std::pair<float, float>> parsePoint(std::string_view s) {
    // Five characters is the shortest point, such as "{1,2}". Testing the size first also matters
    // because front() and back() are undefined on an empty view.
    if (s.size() < 5 || s.front() != '{' || s.back() != '}') {
        return std::nullopt;
    }
    // Drops the braces and splits the rest: "{10,20}" has 7 characters, so the 5 from index 1 are
    // "10,20". "{1,2,3}" yields three parts and is rejected below.
    const auto parts = split(s.substr(1, s.size() - 2), ',');
    float x = 0;
    float y = 0;
    if (parts.size() != 2 || !parseFloat(parts[0], x) || !parseFloat(parts[1], y)) {
        return std::nullopt;
    }
    return std::make_pair(x, y);
}

// One entry of a level script. `enemy` is a zero-based index into the enemy records, so it is one
// less than the id stored in that record.
struct ScriptEntry {
    int enemy, level, count, mode;
};

// An enemy script by its grammar: segments split by '#', groups by '@', entries by '-', each entry exactly
// "{{id,level},{count,mode}}" with integers. Returns the entries, or an error in `why`.
std::vector<ScriptEntry> parseScript(std::string_view script, std::string& why) {
    // The list is flat: which segment or group an entry came from is not kept. Since split always
    // yields at least one part, even for an empty script, a successful parse holds at least one
    // entry and an empty result always means an error. `why` is written only in that case.
    std::vector<ScriptEntry> entries;
    for (std::string_view segment : split(script, '#')) {
        for (std::string_view group : split(segment, '@')) {
            // Because '-' separates entries, a negative number cannot be written in a script.
            // "{{-1,1},{1,0}}" falls apart into "{{" and "1,1},{1,0}}", and the first piece is
            // reported as malformed.
            for (std::string_view entry : split(group, '-')) {
                const std::string e(entry);
                // 13 is the length of the shortest entry, "{{0,1},{1,0}}". The length is tested
                // first so that e.size() - 2 cannot wrap around.
                if (e.size() < 13 || e.rfind("{{", 0) != 0 || e.substr(e.size() - 2) != "}}" ||
                    e.find("},{") == std::string::npos) {
                    why = "entry \"" + e + "\" is not {{id,level},{count,mode}}";
                    return {};
                }
                // In "{{0,1},{3,2}}" the middle is found at 5, so the first pair is 3 characters
                // from index 2, "0,1", and the second is 13 - 5 - 5 = 3 characters from index 8,
                // "3,2". The braces checked above keep `middle` between 2 and size - 5, so neither
                // length can wrap below zero.
                const size_t middle = e.find("},{");
                const auto first = split(std::string_view(e).substr(2, middle - 2), ',');
                const auto second = split(std::string_view(e).substr(middle + 3, e.size() - middle - 5), ',');
                ScriptEntry parsed{};
                // The part counts come first, since || stops at the first true operand and the
                // indexing after them needs two parts on each side.
                if (first.size() != 2 || second.size() != 2 || !parseInt(first[0], parsed.enemy) ||
                    !parseInt(first[1], parsed.level) || !parseInt(second[0], parsed.count) ||
                    !parseInt(second[1], parsed.mode)) {
                    why = "entry \"" + e + "\" does not hold four integers";
                    return {};
                }
                entries.push_back(parsed);
            }
        }
    }
    return entries;
}

}  // namespace

TEST_F(FactoryDatabaseTest, SectionsSitAtTheirOffsetsWithIdsEqualToIndexPlusOne) {
    // Records whose first field is an id the game relies on (level ids open the next level; skill, weapon
    // and hero ids address records; enemy ids name the sounds, one set per record).
    const std::vector<DatabaseSection> withIds = {kHeroSection, kEnemySection, kLevelSection, kSkillSection,
                                                  kWeaponSection};
    for (const DatabaseSection& section : withIds) {
        for (size_t i = 0; i < section.count; ++i) {
            int32_t id = 0;
            // Copied byte by byte because a record in the raw buffer has no promised alignment for
            // an int32_t.
            std::memcpy(&id, db_.bytes().data() + section.offset + i * section.recordSize, sizeof(id));
            // The record at index 0 must hold id 1, which lets a record be found at id - 1 without
            // a search.
            EXPECT_EQ(id, static_cast<int32_t>(i + 1)) << section.name << " record " << i;
        }
    }
}

// Every byte of a record that is not a number is either text up to its NUL or zero: texts are terminated
// within their width and padded with zeros, and reserved bytes are zero.
TEST_F(FactoryDatabaseTest, TextsAreTerminatedAndAllOtherBytesAreZero) {
    // A span of bytes within a record. A text span is checked for its NUL and padding; any other
    // span only marks its bytes as used, whatever value they hold, and may cover several
    // neighbouring numbers at once.
    struct Range {
        size_t offset, width;
        bool text;
    };
// Marks one four-byte number. These are macros because offsetof needs the bare field name, and
// they are undefined right after the table.
#define NUM(R, f)                \
    Range {                      \
        offsetof(R, f), 4, false \
    }
// The width comes from the field itself, so a text that is resized in the struct is followed here
// without an edit.
#define TXT(R, f)                          \
    Range {                                \
        offsetof(R, f), sizeof(R::f), true \
    }
    // A field left out of this table counts as reserved and must be zero, so a new field needs an
    // entry here. The spans written as Range carry their width as a plain number: 32 bytes from
    // actionFile stand for eight numbers of four bytes, and that width must be changed by hand
    // when fields are added to the run.
    const std::vector<std::pair<DatabaseSection, std::vector<Range>>> layouts = {
        {kPlayerSection,
         {NUM(PlayerModel, gold), NUM(PlayerModel, diamonds), NUM(PlayerModel, pickedHeroes),
          NUM(PlayerModel, boughtHeroes), NUM(PlayerModel, openLevel), NUM(PlayerModel, openBossLevel)}},
        {kHeroSection,
         {NUM(HeroModel, id), TXT(HeroModel, name), TXT(HeroModel, battlePortrait), TXT(HeroModel, portrait),
          TXT(HeroModel, attackButtonPicture), Range{offsetof(HeroModel, actionFile), 32, false},
          TXT(HeroModel, healthBarPosition), Range{offsetof(HeroModel, healthBarWidth), 64, false},
          TXT(HeroModel, hitEffectMovement), NUM(HeroModel, price)}},
        {kEnemySection,
         {NUM(EnemyModel, id), TXT(EnemyModel, bulletPicture), NUM(EnemyModel, bulletSpins),
          TXT(EnemyModel, bulletStartOffset), TXT(EnemyModel, bulletEndOffset), NUM(EnemyModel, kind),
          NUM(EnemyModel, quality), TXT(EnemyModel, healthBarPosition),
          Range{offsetof(EnemyModel, healthBarWidth), 16, false}, TXT(EnemyModel, chaseTime),
          TXT(EnemyModel, idleAfterAttack), TXT(EnemyModel, idleBeforeAttack),
          Range{offsetof(EnemyModel, baseHealth), 44, false}, TXT(EnemyModel, explosionEffect)}},
        {kLevelSection,
         {NUM(LevelModel, id), NUM(LevelModel, groundHeight), NUM(LevelModel, width),
          TXT(LevelModel, background), TXT(LevelModel, script)}},
        {kDayRewardSection, {TXT(DayRewardModel, rewards)}},
        {kSkillSection,
         {NUM(SkillModel, id), TXT(SkillModel, name), Range{offsetof(SkillModel, basePower), 20, false},
          NUM(SkillModel, reach), TXT(SkillModel, icon), NUM(SkillModel, level),
          Range{offsetof(SkillModel, hits), 28, false}}},
        {kActionFileSection, {TXT(ActionFileModel, armatureFile),  TXT(ActionFileModel, armatureName),
                              TXT(ActionFileModel, hitDownEvent),  TXT(ActionFileModel, hitEvent),
                              TXT(ActionFileModel, idleMove),      TXT(ActionFileModel, attackMove1),
                              TXT(ActionFileModel, attackMove2),   TXT(ActionFileModel, attackMove3),
                              TXT(ActionFileModel, attackMove4),   TXT(ActionFileModel, attackMove5),
                              TXT(ActionFileModel, runMove),       TXT(ActionFileModel, hurtMove1),
                              TXT(ActionFileModel, hurtMove2),     TXT(ActionFileModel, hurtMove3),
                              TXT(ActionFileModel, knockDownMove), TXT(ActionFileModel, dieMove),
                              TXT(ActionFileModel, skillMove1),    TXT(ActionFileModel, skillMove2),
                              TXT(ActionFileModel, skillMove3),    TXT(ActionFileModel, skillMove4)}},
        {kWeaponSection,
         {NUM(Weapon, id), TXT(Weapon, name), NUM(Weapon, slot), NUM(Weapon, grade), TXT(Weapon, picture),
          Range{offsetof(Weapon, basePrice), 40, false}}},
    };
#undef NUM
#undef TXT
    for (const auto& [section, ranges] : layouts) {
        for (size_t r = 0; r < section.count; ++r) {
            const uint8_t* record = db_.bytes().data() + section.offset + r * section.recordSize;
            // One flag per byte of the record. Bytes that no span sets are the reserved ones
            // checked at the end of the loop.
            std::vector<char> covered(section.recordSize, 0);
            for (const Range& range : ranges) {
                std::fill(covered.begin() + range.offset, covered.begin() + range.offset + range.width, 1);
                if (range.text) {
                    const size_t at = range.offset;
                    const size_t width = range.width;
                    const uint8_t* field = record + at;
                    // Searches only within the field's width, so a NUL that belongs to the next
                    // field cannot hide a missing one. The assertion after it is fatal because the
                    // padding loop starts from this pointer.
                    const void* nul = std::memchr(field, 0, width);
                    ASSERT_NE(nul, nullptr) << section.name << " record " << r << " offset " << at;
                    // Starts at the NUL itself. For "abc" in an 8-byte field, bytes 3 to 7 must
                    // all be zero.
                    for (const auto* p = static_cast<const uint8_t*>(nul); p < field + width; ++p) {
                        EXPECT_EQ(*p, 0) << section.name << " record " << r << " text at " << at;
                    }
                }
            }
            for (size_t b = 0; b < section.recordSize; ++b) {
                if (covered[b] == 0) {
                    EXPECT_EQ(record[b], 0) << section.name << " record " << r << " reserved byte " << b;
                }
            }
        }
    }
}

// Gathers the references of heroes and enemies into one list so that both go through the same
// checks, then looks at every action file on its own, including those that no record refers to.
TEST_F(FactoryDatabaseTest, ActionFilesOfHeroesAndEnemiesResolve) {
    const auto actionFiles = db_.all<ActionFileModel>(kActionFileSection);
    // `who` only labels failures. `hero` adds the demand for all four skill movements, which
    // enemies may leave as "null".
    struct Reference {
        std::string who;
        int32_t actionFile;
        bool hero;
    };
    std::vector<Reference> references;
    for (const HeroModel& h : db_.all<HeroModel>(kHeroSection)) {
        references.push_back({"hero " + std::to_string(h.id), h.actionFile, true});
    }
    for (const EnemyModel& e : db_.all<EnemyModel>(kEnemySection)) {
        references.push_back({"enemy " + std::to_string(e.id), e.actionFile, false});
    }
    for (const Reference& ref : references) {
        // Action file numbers start at 1 and are used as number - 1 below. The bounds are fatal
        // because 0 or a number past the count would index outside the vector.
        ASSERT_GE(ref.actionFile, 1) << ref.who;
        ASSERT_LE(ref.actionFile, static_cast<int32_t>(kActionFileSection.count)) << ref.who;
        const ActionFileModel& a = actionFiles[ref.actionFile - 1];
        // Movements every actor plays by state: a "null" one would leave its body state stuck.
        for (const auto* required : {&a.idleMove, &a.runMove, &a.attackMove1, &a.hurtMove1, &a.hurtMove2,
                                     &a.knockDownMove, &a.dieMove}) {
            EXPECT_NE(text(*required), "null") << ref.who;
            EXPECT_FALSE(text(*required).empty()) << ref.who;
        }
        if (ref.hero) {
            for (const auto* skill : {&a.skillMove1, &a.skillMove2, &a.skillMove3, &a.skillMove4}) {
                EXPECT_NE(text(*skill), "null") << ref.who << " needs all four skill movements";
            }
        }
    }
    // The assassin's chain has five steps.
    EXPECT_NE(text(actionFiles[db_.record<HeroModel>(kHeroSection, 2).actionFile - 1].attackMove5), "null");

    for (size_t i = 0; i < actionFiles.size(); ++i) {
        const ActionFileModel& a = actionFiles[i];
        // The file is derived from the armature's name: a name "x" requires "guge/x.csb".
        EXPECT_EQ(text(a.armatureFile), "guge/" + text(a.armatureName) + ".csb") << "action file " << i + 1;
        EXPECT_NE(text(a.hitEvent), "null") << "action file " << i + 1;
        EXPECT_NE(text(a.hitDownEvent), "null") << "action file " << i + 1;
        // The two events must differ, in line with the two frame events per armature that the
        // asset name test expects.
        EXPECT_NE(text(a.hitEvent), text(a.hitDownEvent)) << "action file " << i + 1;
    }
}

// Enemies are addressed by zero-based index here, as level scripts do, so index 11 is the record
// with id 12.
TEST_F(FactoryDatabaseTest, EnemyKindsQualitiesAndProjectilesFitTheirClasses) {
    const auto enemies = db_.all<EnemyModel>(kEnemySection);
    const std::set<size_t> bosses = {3, 5, 13, 14, 15};  // the built-in boss scripts name these
    std::set<int32_t> qualities;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyModel& e = enemies[i];
        SCOPED_TRACE("enemy index " + std::to_string(i));
        qualities.insert(e.quality);
        // Comparing two truth values checks both directions: each listed index must have kind 2,
        // and no other index may have it.
        EXPECT_EQ(e.kind == 2, bosses.count(i) == 1);
        EXPECT_TRUE(e.kind >= 0 && e.kind <= 2);
        if (i == 11) {
            EXPECT_EQ(e.kind, 1) << "index 11 is built as the cannon only with kind 1";
            EXPECT_FALSE(text(e.explosionEffect).empty());
        }
        if (e.kind == 1) {
            EXPECT_FALSE(text(e.bulletPicture).empty());
        }
        // These must parse for each enemy, whatever its kind, so an enemy without a bullet picture
        // still needs well-formed offsets.
        for (const auto* point : {&e.bulletStartOffset, &e.bulletEndOffset, &e.healthBarPosition}) {
            EXPECT_TRUE(parsePoint(text(*point))) << text(*point);
        }
        // A time range is stored in the same "{a,b}" form as a point, so parsePoint reads it with
        // the minimum first. "{1,2.5}" passes, "{2.5,1}" fails, and equal ends are allowed.
        for (const auto* range : {&e.chaseTime, &e.idleAfterAttack, &e.idleBeforeAttack}) {
            const auto minMax = parsePoint(text(*range));
            // Fatal, because the lines below read the value out of the optional.
            ASSERT_TRUE(minMax) << text(*range);
            EXPECT_LE(minMax->first, minMax->second) << text(*range);
            EXPECT_GE(minMax->first, 0.0f) << text(*range);
        }
        EXPECT_GT(parsePoint(text(e.healthBarPosition))->second, 0.0f) << "the y is the body box height";
        EXPECT_GT(e.baseHealth, 0);
        EXPECT_GT(e.moveSpeed, 0.0f);
        EXPECT_GT(e.attackDistance, 50) << "enemies attack from up to 50 points closer than this";
    }
    // An exact comparison: all three qualities must occur and no other value may.
    EXPECT_EQ(qualities, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(FactoryDatabaseTest, LevelScriptsParseAndNameExistingEnemies) {
    // Both sets collect over all levels and are judged after the loop, since a single level need
    // not use each mode or enemy.
    std::set<int> modes;
    std::set<int> enemiesUsed;
    for (const LevelModel& level : db_.all<LevelModel>(kLevelSection)) {
        SCOPED_TRACE("level " + std::to_string(level.id));
        std::string why;
        // The temporary string lives until this statement ends, and the entries hold plain
        // integers, so no view into it remains afterwards.
        const auto entries = parseScript(text(level.script), why);
        // An empty list is how parseScript reports an error, and `why` then names the entry at
        // fault.
        ASSERT_FALSE(entries.empty()) << why;
        for (const ScriptEntry& e : entries) {
            EXPECT_GE(e.enemy, 0);
            EXPECT_LT(e.enemy, static_cast<int>(kEnemySection.count));
            EXPECT_GE(e.level, 1);
            EXPECT_GE(e.count, 1);
            modes.insert(e.mode);
            enemiesUsed.insert(e.enemy);
        }
        // The first map segment starts at x 380 and every segment is given an equal part of the rest.
        EXPECT_GT(level.width, 380 + 1280);
        EXPECT_GT(level.groundHeight, 0.0f);
        EXPECT_FALSE(text(level.background).empty());
    }
    for (int mode : {0, 1, 2, 3}) {
        EXPECT_EQ(modes.count(mode), 1u) << "entry mode " << mode << " is never used";
    }
    // The set drops duplicates and each index was checked to lie within the section, so a size
    // equal to the record count means that no enemy is left out.
    EXPECT_EQ(enemiesUsed.size(), kEnemySection.count) << "every enemy kind appears on the normal map";
}

TEST_F(FactoryDatabaseTest, HeroesSkillsAndThePlayerRecordFitTogether) {
    // The two hero fields are bit masks in which bit 0 stands for hero 0.
    const PlayerModel player = db_.record<PlayerModel>(kPlayerSection, 0);
    EXPECT_EQ(player.boughtHeroes & 1, 1) << "hero 0 starts bought";
    EXPECT_EQ(player.pickedHeroes & 1, 1) << "hero 0 starts picked";
    // Picked bits that are not bought must vanish. With picked 5 and bought 1, 5 & ~1 leaves 4 and
    // the check fails.
    EXPECT_EQ(player.pickedHeroes & ~player.boughtHeroes, 0) << "only bought heroes are picked";
    EXPECT_GE(player.openLevel, 0);
    for (const HeroModel& h : db_.all<HeroModel>(kHeroSection)) {
        SCOPED_TRACE("hero " + std::to_string(h.id));
        EXPECT_FALSE(text(h.name).empty());
        EXPECT_GE(h.level, 1);
        EXPECT_TRUE(parsePoint(text(h.healthBarPosition)));
        EXPECT_GT(h.moveSpeed, 0.0f);
        EXPECT_GT(h.baseHealth, 0);
        EXPECT_GT(h.attackDistance, 0);
        EXPECT_FALSE(text(h.hitEffectMovement).empty());
    }
    for (const SkillModel& s : db_.all<SkillModel>(kSkillSection)) {
        SCOPED_TRACE("skill " + std::to_string(s.id));
        EXPECT_FALSE(text(s.name).empty());
        EXPECT_GE(s.hits, 1) << "damage is divided by it";
        EXPECT_GE(s.level, 1);
        EXPECT_GT(s.cooldown, 0.0f);
        EXPECT_FALSE(text(s.icon).empty());
    }
}

TEST_F(FactoryDatabaseTest, DayRewardsAndEquipmentDrops) {
    const auto weapons = db_.all<Weapon>(kWeaponSection);
    bool allThreeOnOneDay = false;
    for (const DayRewardModel& day : db_.all<DayRewardModel>(kDayRewardSection)) {
        // Kept in a named string because the parts from split point into it for the whole loop
        // below.
        const std::string rewards = text(day.rewards);
        SCOPED_TRACE(rewards);
        std::set<std::string> keys;
        // A day's text is a list such as "AddGoldCount=5&AddDiamondCount=1". An empty text yields
        // one empty entry, which fails the two-part check.
        for (std::string_view entry : split(rewards, '&')) {
            const auto kv = split(entry, '=');
            int value = 0;
            ASSERT_EQ(kv.size(), 2u);
            ASSERT_TRUE(parseInt(kv[1], value));
            EXPECT_GT(value, 0);
            const std::string key(kv[0]);
            EXPECT_TRUE(key == "AddGoldCount" || key == "AddDiamondCount" || key == "AddEquipmentID") << key;
            if (key == "AddEquipmentID") {
                // Equipment is named by id, counted from 1, so the number of weapons is itself a
                // valid value. The lower end is covered by the test for a value above 0.
                EXPECT_LE(value, static_cast<int>(weapons.size()));
            }
            keys.insert(key);
        }
        // A repeated key counts once and only three keys are accepted above, so three distinct
        // keys mean that this day gives gold, diamonds and equipment.
        allThreeOnOneDay = allThreeOnOneDay || keys.size() == 3;
    }
    EXPECT_TRUE(allThreeOnOneDay);

    std::set<int32_t> slots;
    std::set<int32_t> grades;
    for (const Weapon& w : weapons) {
        slots.insert(w.slot);
        grades.insert(w.grade);
        EXPECT_FALSE(text(w.name).empty()) << w.id;
        EXPECT_GE(w.maxLevel, 1) << w.id;
    }
    EXPECT_EQ(slots, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(grades, (std::set<int32_t>{1, 2, 3, 4}));

    // The enemies of level 1 can drop equipment, and every boss of the boss scripts drops something there
    // (a boss level's roll is always 100).
    const auto enemies = db_.all<EnemyModel>(kEnemySection);
    // Tells whether at least one weapon can drop. Half the level, rounded down, is added to the
    // enemy's own drop level: level 1 adds 0 and level 30 adds 15. The chance must be strictly
    // above the roll, so a roll of 100 needs a weapon whose dropChance exceeds 100.
    const auto dropsFrom = [&](const EnemyModel& e, int level, float roll) {
        const int dropLevel = e.dropLevel + level / 2;
        return std::any_of(weapons.begin(), weapons.end(), [&](const Weapon& w) {
            return w.minDropLevel <= dropLevel && w.dropChance > roll;
        });
    };
    std::string why;
    // Record 0 is the level with id 1. Each entry is tried with the enemy level its script gives,
    // against a roll of 10.
    for (const ScriptEntry& e : parseScript(text(db_.record<LevelModel>(kLevelSection, 0).script), why)) {
        EXPECT_TRUE(dropsFrom(enemies[e.enemy], e.level, 10.0f)) << "enemy " << e.enemy << " on level 1";
    }
    // Pairs of enemy index and level. Boss 14 at level 10 gets 5 added to its drop level. The
    // indices are the same five that the enemy kinds test requires to have kind 2, so a change to
    // one list concerns the other.
    for (const auto& [boss, level] :
         std::vector<std::pair<int, int>>{{14, 10}, {5, 20}, {13, 30}, {3, 40}, {15, 50}}) {
        EXPECT_TRUE(dropsFrom(enemies[boss], level, 100.0f)) << "boss " << boss;
    }
}

// Uses no fixture, so nothing has checked the file's size beforehand; a missing or short file
// shows up as failed counts.
TEST(DatabaseAssetNamesTest, CollectsEveryNameTheFactoryRecordsReference) {
    const DatabaseAssetNames names =
        DatabaseAssetNames::collect(FactoryDatabase::readFile(FactoryDatabase::factoryPath()));
    // 5 heroes x 3 pictures, 20 skill icons, 30 equipment pictures, 10 chapter backgrounds.
    EXPECT_EQ(names.pictures.size(), 15u + 20u + 30u + 10u);
    EXPECT_EQ(names.armatures.size(), kActionFileSection.count);
    EXPECT_FALSE(names.spriteFrames.empty());
    EXPECT_TRUE(names.effectMovements.count("effect_15")) << "the cannon's explosion";
    for (const auto& armature : names.armatures) {
        EXPECT_FALSE(armature.movements.empty()) << armature.name;
        // "null" marks an unused movement slot in an action file and must not be collected as if
        // it were a movement's name.
        EXPECT_EQ(armature.movements.count("null"), 0u) << armature.name;
        EXPECT_EQ(armature.frameEvents.size(), 2u) << armature.name;
    }
    EXPECT_TRUE(DatabaseAssetNames::collect({1, 2, 3}).armatures.empty()) << "a truncated file names nothing";
}

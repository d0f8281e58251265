/*
 * Checks how the game database stores load, save and repair their records in one binary file, and
 * how that file is first installed or reset. A typical test builds the bytes in memory, patches
 * records through recordIn, writes the file, runs the code and compares the bytes read back. A
 * store works on its own section, so many checks are about leaving the other bytes alone. Log
 * lines gathered by the fixture show which failures are reported and how often.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "Classes/GameBLL/DayRewardModelBLL.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "support/TempDatabase.h"

namespace {

using GameDatabaseTest = TempDatabase;

// Bytes of `after` that differ from `before`, as [first, last] offsets; {-1, -1} when equal.
std::pair<long, long> changedRange(const std::vector<unsigned char>& before,
                                   const std::vector<unsigned char>& after) {
    // The scan ends with the shorter input, so a change of length goes unnoticed and callers must
    // compare sizes first. Equal bytes may lie inside the range: {1,2,3,4} against {1,9,3,8} gives
    // {1, 3}.
    long first = -1, last = -1;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            if (first < 0)
                first = static_cast<long>(i);
            last = static_cast<long>(i);
        }
    }
    return {first, last};
}

TEST_F(GameDatabaseTest, SavingOneSectionRewritesOnlyItsBytesAndKeepsBytesPastTheEnd) {
    // 16 bytes past the table, as a longer file from another version might carry.
    const std::vector<unsigned char> before = patternDatabase(kDatabaseSize + 16);
    writeDatabase(before);

    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    ASSERT_TRUE(heroes->isLoaded());
    for (int i = 0; i < HeroModelBLL::getModelSize(); ++i)
        heroes->modelData[i].level ^= 0x5A5A;
    heroes->modelData[0].id ^= 1;
    heroes->modelData[4].price ^= 0x7F000001;  // first and last byte of the last field
    ASSERT_TRUE(heroes->saveData());

    const std::vector<unsigned char> after = readDatabase();
    ASSERT_EQ(after.size(), before.size());
    const auto [first, last] = changedRange(before, after);
    // The hero section starts at 28 with the low byte of hero 0's id. Five records of 780 bytes
    // take 3900 bytes, so the top byte of hero 4's price is at 28 + 3900 - 1 = 3927.
    EXPECT_EQ(first, 28);
    EXPECT_EQ(last, 3927);
    EXPECT_TRUE(std::equal(before.begin() + kDatabaseSize, before.end(), after.begin() + kDatabaseSize));
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(GameDatabaseTest, TwoStoresSavedInOneFrameBothPersist) {
    std::vector<unsigned char> bytes = patternDatabase();
    recordIn<PlayerModel>(bytes, kPlayerSection, 0).gold = 100;
    recordIn<HeroModel>(bytes, kHeroSection, 2).level = 4;
    writeDatabase(bytes);

    // Both stores are loaded before either saves: each save re-reads the file, so neither undoes the other.
    PlayerModelBLL* player = PlayerModelBLL::create(GameDatabase::path());
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    player->modelData->gold += 50;
    heroes->getHero(2)->level += 1;
    player->saveData();
    heroes->saveData();

    // New objects read the file again, so these numbers come from disk: 100 + 50 = 150 gold and
    // level 4 + 1 = 5. If the hero save wrote back the player bytes from load time, gold would be
    // 100.
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), 150);
    EXPECT_EQ(HeroModelBLL::create(GameDatabase::path())->getHero(2)->level, 5);
}

// The player record goes through five setters and the hero records through a direct saveData, so
// both ways of writing must carry the reserved values along. Each hero has its own value, which
// would also expose swapped records.
TEST_F(GameDatabaseTest, ReservedFieldsSurviveEverySave) {
    std::vector<unsigned char> bytes = patternDatabase();
    recordIn<PlayerModel>(bytes, kPlayerSection, 0).reserved = 0x12345678;
    for (int i = 0; i < 5; ++i)
        recordIn<HeroModel>(bytes, kHeroSection, i).reserved = 0x0BADF00D + i;
    writeDatabase(bytes);

    PlayerBLL* player = PlayerBLL::create();
    player->addGold(10);
    player->addDia(-1);
    player->setSelectHero(1);
    player->setBuyHero(2);
    player->setOpenLevelID(1000, false);
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    heroes->getHero(3)->experience = 9;
    heroes->saveData();

    std::vector<unsigned char> after = readDatabase();
    EXPECT_EQ(recordIn<PlayerModel>(after, kPlayerSection, 0).reserved, 0x12345678);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(recordIn<HeroModel>(after, kHeroSection, i).reserved, 0x0BADF00D + i) << i;
}

// A store needs its own section whole, not the whole file. Here the player and hero stores must
// load and the other three must not, although 100 bytes of enemy data are present.
TEST_F(GameDatabaseTest, FileShorterThanASectionFailsThatStoreOnlyAndNeverReadsPastTheEnd) {
    // Whole player and hero sections, then the file stops inside the enemy section.
    std::vector<unsigned char> bytes = patternDatabase(kEnemySection.offset + 100);
    recordIn<PlayerModel>(bytes, kPlayerSection, 0).gold = 77;
    writeDatabase(bytes);

    PlayerModelBLL* player = PlayerModelBLL::create(GameDatabase::path());
    EXPECT_TRUE(player->isLoaded());
    EXPECT_EQ(player->modelData->gold, 77);
    EXPECT_TRUE(HeroModelBLL::create(GameDatabase::path())->isLoaded());

    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    ASSERT_NE(enemies, nullptr);
    EXPECT_FALSE(enemies->isLoaded());
    const auto* raw = reinterpret_cast<const unsigned char*>(enemies->modelData);
    // The 100 enemy bytes that exist must not show up here: a failed load leaves zeros over the
    // section's full size, not a half-filled buffer.
    EXPECT_TRUE(std::all_of(raw, raw + kEnemySection.size(), [](unsigned char b) { return b == 0; }));
    EXPECT_FALSE(SkillModelBLL::create(GameDatabase::path())->isLoaded());
    EXPECT_FALSE(DayRewardModelBLL::create(GameDatabase::path())->isLoaded());

    // A store that failed to load saves nothing, and the short file is never rewritten from zeros.
    SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
    EXPECT_FALSE(skills->saveData());
    EXPECT_EQ(readDatabase(), bytes);
}

// A save has to read the current file before it writes, and must give up when that read falls
// short. The store first loads from a full file, so isLoaded is true and the later read is what
// fails.
TEST_F(GameDatabaseTest, FailedReadBackWritesNothing) {
    const std::vector<unsigned char> full = patternDatabase();
    // The second length is 3928 - 1 = 3927 bytes, the nearest miss for the hero store: only the
    // last byte of its section is absent.
    for (std::size_t shortLength : {std::size_t{0}, std::size_t{kHeroSection.end() - 1}}) {
        writeDatabase(full);
        HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(heroes->isLoaded());
        heroes->getHero(0)->level = 99;

        // The file changed under the store: gone (length 0) or cut before the end of the hero section.
        const std::vector<unsigned char> cut(full.begin(), full.begin() + static_cast<long>(shortLength));
        if (shortLength == 0)
            std::filesystem::remove(databasePath());
        else
            writeDatabase(cut);
        EXPECT_FALSE(heroes->saveData()) << shortLength;
        if (shortLength == 0) {
            EXPECT_FALSE(std::filesystem::exists(databasePath()));
        } else {
            EXPECT_EQ(readDatabase(), cut) << shortLength;
        }
    }
    EXPECT_GE(logLinesContaining("HeroModelBLL: not saved"), 2);
}

TEST_F(GameDatabaseTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    const std::vector<unsigned char> before = patternDatabase();
    writeDatabase(before);
    // Every stage before the rename completes; the rename "crashes".
    files().setWriteFaultHook([](const std::string& stage, const std::string&) { return stage != "rename"; });
    // The hook answers false for the rename stage and true for the others, so this save does its
    // work up to the point of replacing the file. The old bytes must stay, and the unfinished file
    // must be gone too.
    PlayerBLL::create()->addGold(1000);
    files().setWriteFaultHook({});

    EXPECT_EQ(readDatabase(), before);
    EXPECT_TRUE(strayFiles().empty());
}

// Nothing writes the file before the first create, so there is nothing to load. The store must
// still be usable: getHero gives a zeroed record, not null.
TEST_F(GameDatabaseTest, MissingFileStoreStillCreatedWithZeroedBufferAndLogsOnce) {
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    ASSERT_NE(heroes, nullptr);
    EXPECT_FALSE(heroes->isLoaded());
    EXPECT_EQ(heroes->getHero(0)->id, 0);

    PlayerBLL* player = PlayerBLL::create();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(player->getPlayerGold(), 0);
    player->addGold(5);  // nothing to add to: no file appears
    EXPECT_FALSE(std::filesystem::exists(databasePath()));
    // Five reads and one addGold have met the missing file by now, yet one line is expected, so
    // repeated getter calls do not flood the log.
    EXPECT_EQ(logLinesContaining("PlayerModelBLL: cannot load"), 1);

    // Once the file is back the failure is forgotten, so a later loss is reported again.
    writeDatabase(patternDatabase());
    EXPECT_TRUE(PlayerModelBLL::create(GameDatabase::path())->isLoaded());
    std::filesystem::remove(databasePath());
    // This call has to go back to the file for the count below to reach 2. An answer kept from an
    // earlier call would also be 0 but would log nothing.
    EXPECT_EQ(player->getPlayerGold(), 0);
    EXPECT_EQ(logLinesContaining("PlayerModelBLL: cannot load"), 2);
}

TEST_F(GameDatabaseTest, RecordLookupsOutsideTheirTablesReportAndGiveNothing) {
    writeDatabase(patternDatabase());
    SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
    DayRewardModelBLL* days = DayRewardModelBLL::create(GameDatabase::path());
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    // The lookup is passed as a callable so that it runs between the two readings of the assertion
    // counter. A hit must raise no assertion; a miss must return null, raise exactly one and name
    // the allowed range. The message is not looked at for a hit.
    auto run = [](const char* what, auto lookup, bool expectFound, const char* message) {
        const long before = engine::assertionCount();
        const bool found = lookup() != nullptr;
        EXPECT_EQ(found, expectFound) << what;
        EXPECT_EQ(engine::assertionCount() - before, expectFound ? 0 : 1) << what;
        if (!expectFound) {
            EXPECT_NE(engine::lastAssertion().find(message), std::string::npos) << what;
        }
    };
    run(
        "skill 1", [&] { return skills->getSkill(1); }, true, "");
    run(
        "skill 20", [&] { return skills->getSkill(20); }, true, "");
    run(
        "skill 0", [&] { return skills->getSkill(0); }, false, "id must be from 1 to 20");
    run(
        "skill 21", [&] { return skills->getSkill(21); }, false, "id must be from 1 to 20");
    run(
        "hero skills 4", [&] { return skills->getHeroSkills(4); }, true, "");
    run(
        "hero skills 5", [&] { return skills->getHeroSkills(5); }, false, "hero index must be from 0 to 4");
    run(
        "day 1", [&] { return days->getDayReward(1); }, true, "");
    run(
        "day 7", [&] { return days->getDayReward(7); }, true, "");
    run(
        "day 0", [&] { return days->getDayReward(0); }, false, "day must be from 1 to 7");
    run(
        "day 8", [&] { return days->getDayReward(8); }, false, "day must be from 1 to 7");
    run(
        "hero -1", [&] { return heroes->getHero(-1); }, false, "index must be from 0 to 4");
    run(
        "hero 5", [&] { return heroes->getHero(5); }, false, "index must be from 0 to 4");
    run(
        "enemy 15", [&] { return enemies->getEnemy(15); }, true, "");
    run(
        "enemy 16", [&] { return enemies->getEnemy(16); }, false, "index must be from 0 to 15");
    // Skill ids and days count from 1 but the arrays from 0, so id 20 is element 19 and day 7 is
    // element 6.
    EXPECT_EQ(skills->getSkill(20), skills->modelData + 19);
    EXPECT_EQ(days->getDayReward(7), days->modelData + 6);
}

// --- damaged records --------------------------------------------------------------------------------

TEST_F(GameDatabaseTest, DamagedRecordsAreUsedInASafeFormAndLoggedOncePerStore) {
    std::vector<unsigned char> bytes = wholePatternDatabase();
    // recordIn gives a reference into the byte vector, so the assignments change what is written
    // to the file below. The vector must not be resized while such references are in use.
    HeroModel& hero = recordIn<HeroModel>(bytes, kHeroSection, 3);
    hero.level = std::numeric_limits<int32_t>::max();
    hero.actionFile = -4;
    std::memset(hero.name, 0xFF, sizeof hero.name);  // no terminator, no UTF-8
    SkillModel& skill = recordIn<SkillModel>(bytes, kSkillSection, 7);
    skill.hits = 0;
    skill.id = 99;
    writeDatabase(bytes);

    for (int load = 0; load < 3; ++load) {
        HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(heroes->isLoaded());
        const HeroModel* safe = heroes->getHero(3);
        // Numbers out of range move to the nearest limit: level 2147483647 down to the top of
        // 1..9999, actionFile -4 up to 0, hits 0 up to 1, id 99 down to 8.
        EXPECT_EQ(safe->level, RecordCheck::kMaxLevel);
        EXPECT_EQ(safe->actionFile, 0);
        // The name was 0xFF throughout, so the last byte must have become the terminator and the
        // others must be non-zero for strlen to give the size minus one.
        EXPECT_EQ(std::strlen(safe->name), sizeof safe->name - 1);
        const SkillModel* skillSafe = SkillModelBLL::create(GameDatabase::path())->getSkill(8);
        EXPECT_EQ(skillSafe->hits, 1);
        EXPECT_EQ(skillSafe->id, 8);
    }
    EXPECT_EQ(logLinesContaining("HeroModelBLL: damaged records"), 1);
    EXPECT_EQ(
        logLinesContaining(
            "record 3: name has no terminator; actionFile -4 not in 0..21; level 2147483647 not in 1..9999"),
        1);
    EXPECT_EQ(logLinesContaining("SkillModelBLL: damaged records"), 1);
    EXPECT_EQ(logLinesContaining("record 7: id 99 not in 8..8; hits 0 not in 1..2147483647"), 1);
    EXPECT_EQ(logLinesContaining("damaged records"), 2);  // the other stores found nothing
    (void)PlayerModelBLL::create(GameDatabase::path());
    EXPECT_EQ(logLinesContaining("damaged records"), 2);
    EXPECT_EQ(readDatabase(), bytes);  // loading changes nothing in the file

    // Other damage in the same file is logged again; a whole file clears the report.
    recordIn<HeroModel>(bytes, kHeroSection, 3).level = 1;
    // Level 1 is in range, but the name and actionFile of record 3 are still wrong. The damage now
    // reads differently from the last report, so it counts as new.
    writeDatabase(bytes);
    (void)HeroModelBLL::create(GameDatabase::path());
    EXPECT_EQ(logLinesContaining("HeroModelBLL: damaged records"), 2);
    writeDatabase(wholePatternDatabase());
    (void)HeroModelBLL::create(GameDatabase::path());
    // The same damage returns here. Without the load of a whole file in between it would count as
    // already reported, and the total would stay at 2.
    writeDatabase(bytes);
    (void)HeroModelBLL::create(GameDatabase::path());
    EXPECT_EQ(logLinesContaining("HeroModelBLL: damaged records"), 3);
}

// --- first-run copy -----------------------------------------------------------------------------------

TEST_F(GameDatabaseTest, FirstRunCopiesTheFactoryDatabase) {
    const std::vector<unsigned char> factory = wholePatternDatabase();
    writeFile(factoryPath(), factory);
    EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
    EXPECT_EQ(readDatabase(), factory);
    EXPECT_TRUE(strayFiles().empty());
}

// The player's file is plain pattern data, which CutOrDamagedFactoryCopyIsNotInstalled shows being
// refused as a factory copy. As an existing database of the right length it is kept all the same.
TEST_F(GameDatabaseTest, ExistingDatabaseIsNeverReplaced) {
    std::vector<unsigned char> player = patternDatabase();
    recordIn<PlayerModel>(player, kPlayerSection, 0).gold = 123456;
    writeDatabase(player);
    writeFile(factoryPath(), wholePatternDatabase());
    EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Existing);
    EXPECT_EQ(readDatabase(), player);
}

// A file of zero bytes holds no progress to lose, so it is treated like a missing one. Other wrong
// lengths are kept and reported instead.
TEST_F(GameDatabaseTest, EmptyDatabaseIsReplacedByTheFactoryCopy) {
    writeDatabase({});
    writeFile(factoryPath(), wholePatternDatabase());
    EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
    EXPECT_EQ(readDatabase().size(), kDatabaseSize);
}

TEST_F(GameDatabaseTest, MissingFactoryCopyCreatesNoDatabaseAndTheNextLaunchTriesAgain) {
    EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::FactoryMissing);
    EXPECT_FALSE(std::filesystem::exists(databasePath()));
    EXPECT_EQ(logLinesContaining("factory database data/data.db is missing"), 1);

    writeFile(factoryPath(), wholePatternDatabase());
    EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
    EXPECT_EQ(readDatabase().size(), kDatabaseSize);
}

// Both ways to install the factory file, the first-run copy and the reset, must check it before
// they write anything. Each case starts from a whole file, damages it in one way and names the
// text the log must hold.
TEST_F(GameDatabaseTest, CutOrDamagedFactoryCopyIsNotInstalled) {
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* logged;
    };
    // Each lambda changes the byte vector in place. The cut case drops a single byte, which leaves
    // 216007 of 216008.
    const Case cases[] = {
        {"cut", [](auto& bytes) { bytes.pop_back(); }, "fewer than 216008"},
        {"random bytes", [](auto& bytes) { bytes = patternDatabase(); }, "holds damaged records"},
        {"hero id", [](auto& bytes) { recordIn<HeroModel>(bytes, kHeroSection, 2).id = 9; },
         "hero record 2: id 9 not in 3..3"},
        {"skill name without terminator",
         [](auto& bytes) {
             SkillModel& skill = recordIn<SkillModel>(bytes, kSkillSection, 19);
             std::memset(skill.name, 'x', sizeof skill.name);
         },
         "skill record 19: name has no terminator"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> factory = wholePatternDatabase();
        c.damage(factory);
        writeFile(factoryPath(), factory);
        // Lines from earlier cases must go, so that the count of 1 below belongs to this case.
        logLines_.clear();
        EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::FactoryDamaged) << c.name;
        EXPECT_FALSE(std::filesystem::exists(databasePath())) << c.name;
        EXPECT_EQ(logLinesContaining(c.logged), 1) << c.name;
        EXPECT_FALSE(GameDatabase::resetToFactory("20260101-120000", nullptr)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(databasePath())) << c.name;
    }
}

// One file ends right after the hero section at 3928 bytes, the other is 4 bytes too long at
// 216012. Either may hold progress, so it stays even though a good factory copy is at hand, and
// the sections it holds whole still load.
TEST_F(GameDatabaseTest, DatabaseOfTheWrongLengthIsLeftUntouchedAndReported) {
    writeFile(factoryPath(), wholePatternDatabase());
    for (std::size_t length : {kHeroSection.end(), kDatabaseSize + 4}) {
        std::vector<unsigned char> odd = patternDatabase(length);
        recordIn<PlayerModel>(odd, kPlayerSection, 0).gold = 31;
        writeDatabase(odd);
        EXPECT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::WrongLength) << length;
        EXPECT_EQ(readDatabase(), odd) << length;
        // What lies in range still loads.
        EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), 31) << length;
        EXPECT_TRUE(HeroModelBLL::create(GameDatabase::path())->isLoaded()) << length;
    }
    EXPECT_EQ(logLinesContaining("left as it is"), 2);
    // The line tells how to get out of it.
    EXPECT_EQ(
        logLinesContaining("run 'quarrion --reset-progress' (it keeps the damaged file beside it as a .bak"),
        2);
}

// Gold 999 marks the player's file and gold 1 the factory file, so each comparison shows which of
// the two ended up as the database and which as the backup.
TEST_F(GameDatabaseTest, ResetToFactoryKeepsADatedBackup) {
    std::vector<unsigned char> player = patternDatabase();
    recordIn<PlayerModel>(player, kPlayerSection, 0).gold = 999;
    writeDatabase(player);
    std::vector<unsigned char> factory = wholePatternDatabase();
    recordIn<PlayerModel>(factory, kPlayerSection, 0).gold = 1;
    writeFile(factoryPath(), factory);

    std::string backup;
    ASSERT_TRUE(GameDatabase::resetToFactory("20260101-120000", &backup));
    EXPECT_EQ(backup, databasePath() + ".20260101-120000.bak");
    EXPECT_EQ(readFile(backup), player);
    EXPECT_EQ(readDatabase(), factory);

    // A second reset in the same second keeps the first backup.
    std::string second;
    ASSERT_TRUE(GameDatabase::resetToFactory("20260101-120000", &second));
    EXPECT_NE(second, backup);
    EXPECT_EQ(readFile(backup), player);
    // The first reset had already put the factory bytes in place, so those are what the second
    // backup holds.
    EXPECT_EQ(readFile(second), factory);

    // Without a factory copy nothing changes.
    std::filesystem::remove(factoryPath());
    // The reset must notice the missing factory file before it moves the database away, or the
    // player would be left without one.
    EXPECT_FALSE(GameDatabase::resetToFactory("20260101-120001", &second));
    EXPECT_EQ(readDatabase(), factory);
}

}  // namespace

/*
 * Checks that the purse and hero JSON given by GameStateProviders follows the records in the
 * database file, and that both still answer when there is no file to read.
 */
#include <gtest/gtest.h>

#include "Classes/GameStateProviders.h"
#include "support/TempDatabase.h"

namespace {

using GameStateProvidersTest = TempDatabase;

TEST_F(GameStateProvidersTest, PurseAndHeroesComeFromTheDatabase) {
    std::vector<unsigned char> bytes = patternDatabase();
    recordIn<PlayerModel>(bytes, kPlayerSection, 0) = PlayerModel{1234, 56, 0, 0b01001, 0b01011, 7, -2};
    for (int i = 0; i < 5; ++i) {
        HeroModel& hero = recordIn<HeroModel>(bytes, kHeroSection, i);
        hero.id = i + 1;
        hero.level = 10 + i;
        hero.experience = 100 * i;
    }
    writeDatabase(bytes);

    const nlohmann::json purse = GameStateProviders::purse();
    EXPECT_EQ(purse, (nlohmann::json{{"gold", 1234},
                                     {"diamonds", 56},
                                     {"boughtHeroes", 0b01011},
                                     {"pickedHeroes", 0b01001},
                                     {"openLevel", 7},
                                     {"openBossLevel", 0}}));

    const nlohmann::json heroes = GameStateProviders::heroes();
    ASSERT_EQ(heroes.size(), 5u);
    // Hero 3 was written with id 3 + 1, level 10 + 3 and experience 100 * 3.
    EXPECT_EQ(heroes[3], (nlohmann::json{{"index", 3}, {"id", 4}, {"level", 13}, {"experience", 300}}));
}

// No file is written here. The purse keeps its keys with zeros, while the hero list must be empty,
// not five zeroed heroes.
TEST_F(GameStateProvidersTest, UnreadableDatabaseGivesAZeroPurseAndNoHeroes) {
    EXPECT_EQ(GameStateProviders::purse()["gold"], 0);
    EXPECT_TRUE(GameStateProviders::heroes().empty());
}

}  // namespace

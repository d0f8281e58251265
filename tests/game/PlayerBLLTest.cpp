/*
 * Checks the player's purse, level progress and hero masks against the bytes of a real database
 * file. Each test starts from one known player record, calls PlayerBLL, then looks at the getters,
 * the file or both, so a change that never reaches the disk is noticed. The image a test last
 * wrote stays in bytes_, and comparing readDatabase() with it shows that a call altered nothing at
 * all. Failing saves are produced with a write fault hook, which has to be lifted again before the
 * next case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/GameBLL/PlayerBLL.h"
#include "support/TempDatabase.h"

namespace {

class PlayerBLLTest : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        bytes_ = patternDatabase();
        // The reference points into bytes_, so assigning to it edits the image in place; the file
        // only sees the change through the writeDatabase below.
        PlayerModel& player = recordIn<PlayerModel>(bytes_, kPlayerSection, 0);
        // In field order: 500 gold, 20 diamonds, a reserved word, no hero picked, hero 0 bought,
        // normal levels open up to 5 and boss levels up to 2. The reserved 0x7777 is a marker that
        // tests read back to show that a save keeps fields it does not own.
        player = PlayerModel{500, 20, 0x7777, 0, 0b00001, 5, 2};
        writeDatabase(bytes_);
    }

    // Reads the file anew on each call and returns a copy, so the result outlives the local buffer
    // and shows what was really saved.
    [[nodiscard]] PlayerModel stored() const {
        std::vector<unsigned char> now = readDatabase();
        return recordIn<PlayerModel>(now, kPlayerSection, 0);
    }

    std::vector<unsigned char> bytes_;
};

TEST_F(PlayerBLLTest, PurseAddsSignedAmountsWithoutBounds) {
    PlayerBLL* player = PlayerBLL::create();
    EXPECT_EQ(player->getPlayerGold(), 500);
    EXPECT_EQ(player->getPlayerDia(), 20);
    player->addGold(-600);  // not refused: callers check first
    player->addDia(-20);
    EXPECT_EQ(player->getPlayerGold(), -100);
    EXPECT_EQ(player->getPlayerDia(), 0);
    EXPECT_EQ(stored().gold, -100);
    EXPECT_EQ(stored().reserved, 0x7777);
}

TEST_F(PlayerBLLTest, OpenLevelsOnlyGrowAndEachMapHasItsOwn) {
    struct Step {
        int level;
        bool boss;
        int normalAfter;
        int bossAfter;
    };
    // The steps run in order on one record, so each expected pair builds on the row before: boss
    // level 1 is below the stored 2 and changes nothing, then 4 raises it while the normal map
    // stays at 6.
    const Step steps[] = {
        {3, false, 5, 2},  // lower than stored: unchanged
        {5, false, 5, 2},  // equal: unchanged
        {6, false, 6, 2}, {1, true, 6, 2}, {4, true, 6, 4},
    };
    PlayerBLL* player = PlayerBLL::create();
    for (const Step& step : steps) {
        player->setOpenLevelID(step.level, step.boss);
        EXPECT_EQ(player->getOpenLevelID(false), step.normalAfter) << step.level;
        EXPECT_EQ(player->getOpenLevelID(true), step.bossAfter) << step.level;
    }
}

// The setter compares with the clamped reading, not the raw field: 0 is above -3 but not above 0,
// so it is not stored, while 1 is.
TEST_F(PlayerBLLTest, NegativeOpenLevelReadsAsZeroAndIsRaisedFromZero) {
    PlayerModel& record = recordIn<PlayerModel>(bytes_, kPlayerSection, 0);
    record.openLevel = -3;
    writeDatabase(bytes_);
    PlayerBLL* player = PlayerBLL::create();
    EXPECT_EQ(player->getOpenLevelID(false), 0);
    player->setOpenLevelID(0, false);  // not above 0: the stored -3 stays
    EXPECT_EQ(stored().openLevel, -3);
    player->setOpenLevelID(1, false);
    EXPECT_EQ(stored().openLevel, 1);
}

TEST_F(PlayerBLLTest, PickedAndBoughtMasks) {
    PlayerBLL* player = PlayerBLL::create();
    player->setSelectHero(3);
    player->setSelectHero(0);
    // The list follows the hero index, not the order of picking: 3 was picked first.
    EXPECT_EQ(player->getSelectMainHero(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(player->getIsSelectHero(3));
    EXPECT_FALSE(player->getIsSelectHero(1));
    player->setUnSelectHero(0);
    EXPECT_EQ(player->getSelectMainHero(), (std::vector<int>{3}));
    player->setSelectHero(4);
    EXPECT_EQ(player->getSelectMainHero(), (std::vector<int>{3, 4}));
    EXPECT_EQ(stored().pickedHeroes, 0b11000);

    EXPECT_TRUE(player->getIsBuyHero(0));
    EXPECT_FALSE(player->getIsBuyHero(2));
    player->setBuyHero(2);
    EXPECT_TRUE(player->getIsBuyHero(2));
    EXPECT_EQ(stored().boughtHeroes, 0b00101);
}

TEST_F(PlayerBLLTest, SettingASetBitOrClearingAClearOneLeavesTheFileUnchanged) {
    PlayerBLL* player = PlayerBLL::create();
    // Hero 0 is already bought and hero 2 is not picked, so both calls ask for the state that is
    // already there.
    player->setBuyHero(0);
    player->setUnSelectHero(2);
    EXPECT_EQ(readDatabase(), bytes_);
}

TEST_F(PlayerBLLTest, AFailedSaveIsReportedToTheCallerAndKeepsTheOldFile) {
    PlayerBLL* player = PlayerBLL::create();
    for (const char* stage : {"open", "write", "sync", "rename"}) {
        SCOPED_TRACE(stage);
        // The hook returns false for the stage that must fail and true for the others, so the
        // stages before it still run.
        files().setWriteFaultHook([stage](const std::string& s, const std::string&) { return s != stage; });
        EXPECT_FALSE(player->addGold(25));
        EXPECT_FALSE(player->setBuyHero(3));
        EXPECT_FALSE(player->setOpenLevelID(9, true));
        // An empty function removes the hook, so the fault ends before the results are checked.
        files().setWriteFaultHook({});
        EXPECT_EQ(readDatabase(), bytes_);
        EXPECT_EQ(player->getPlayerGold(), 500);
        EXPECT_TRUE(strayFiles().empty());
    }
    // Four stages with three refused changes each make at least 12 lines.
    EXPECT_GE(logLinesContaining("PlayerModelBLL: not saved"), 12);

    // Without a database nothing is written, and the caller hears of it.
    std::filesystem::remove(databasePath());
    EXPECT_FALSE(player->addGold(25));
    EXPECT_FALSE(std::filesystem::exists(databasePath()));

    // A save that works says so; a change with nothing to change too, without writing.
    writeDatabase(bytes_);
    EXPECT_TRUE(player->addGold(25));
    EXPECT_EQ(stored().gold, 525);
    EXPECT_TRUE(player->setOpenLevelID(1, false));
    EXPECT_EQ(stored().openLevel, 5);
}

TEST_F(PlayerBLLTest, BuyingAHeroPaysAndMarksItInOneSaveOrChangesNothing) {
    using Result = PlayerBLL::BuyResult;
    struct Case {
        const char* name;
        int price;
        const char* failingStage;  // nullptr: saves work
        Result result;
        int diamondsAfter;
    };
    const Case cases[] = {
        {"exact diamonds", 20, nullptr, Result::Bought, 0},
        {"one short", 21, nullptr, Result::TooFew, 20},
        {"free", 0, nullptr, Result::Bought, 20},
        {"failed write", 5, "write", Result::Failed, 20},
        {"failed rename", 5, "rename", Result::Failed, 20},
        {"negative price", -5, nullptr, Result::Failed, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeDatabase(bytes_);  // 20 diamonds, hero 0 bought
        const char* stage = c.failingStage;
        if (stage)
            files().setWriteFaultHook(
                [stage](const std::string& s, const std::string&) { return s != stage; });
        const Result result = PlayerBLL::create()->buyHero(2, c.price);
        files().setWriteFaultHook({});
        EXPECT_EQ(result, c.result);
        const PlayerModel after = stored();
        EXPECT_EQ(after.diamonds, c.diamondsAfter);
        // Buying hero 2 adds bit 2 to bit 0: 0b00001 becomes 0b00101. Any other result must leave
        // both the mask and the diamonds as they were.
        EXPECT_EQ(after.boughtHeroes, c.result == Result::Bought ? 0b00101 : 0b00001);
        if (c.result != Result::Bought) {
            EXPECT_EQ(readDatabase(), bytes_) << "nothing written";
        }
        EXPECT_EQ(after.reserved, 0x7777);
        EXPECT_TRUE(strayFiles().empty());
    }
    // A price of 0 rules out a lack of diamonds, so Failed here comes from the missing database.
    std::filesystem::remove(databasePath());
    EXPECT_EQ(PlayerBLL::create()->buyHero(2, 0), Result::Failed) << "no database";
    EXPECT_FALSE(std::filesystem::exists(databasePath()));
}

TEST_F(PlayerBLLTest, HeroIndexOutsideTheTableReportsAndDoesNothing) {
    PlayerBLL* player = PlayerBLL::create();
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // The indexes lie on both sides of 0 to 4, from 5, the first one past the end, to 32 and 40,
    // which no 32-bit mask has a bit for.
    const Case cases[] = {
        {"setSelectHero", [&] { player->setSelectHero(5); }},
        {"setUnSelectHero", [&] { player->setUnSelectHero(-1); }},
        {"setBuyHero", [&] { player->setBuyHero(32); }},
        {"getIsSelectHero", [&] { EXPECT_FALSE(player->getIsSelectHero(-7)); }},
        {"getIsBuyHero", [&] { EXPECT_FALSE(player->getIsBuyHero(40)); }},
        {"buyHero", [&] { EXPECT_EQ(player->buyHero(5, 1), PlayerBLL::BuyResult::Failed); }},
    };
    for (const Case& c : cases) {
        const long before = engine::assertionCount();
        c.call();
        // Exactly one report is allowed per call, so a method must not hand a bad index on to
        // another one that reports it again. The name also forms the expected message and has to
        // match the method's spelling.
        EXPECT_EQ(engine::assertionCount(), before + 1) << c.name;
        EXPECT_EQ(engine::lastAssertion(),
                  std::string("PlayerBLL::") + c.name + " index must be from 0 to 4");
    }
    EXPECT_EQ(readDatabase(), bytes_);
}

}  // namespace

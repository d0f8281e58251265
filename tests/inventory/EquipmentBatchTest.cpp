// Adding several pieces in one save and taking the newest ones back (the lottery's purchase).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "support/TempDatabase.h"

namespace {

// Kind id k has slot (k - 1) % 6 + 1 and attack k.
class EquipmentBatch : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        std::vector<unsigned char> bytes = wholePatternDatabase();
        for (int i = 0; i < 30; ++i) {
            Weapon& w = recordIn<Weapon>(bytes, kWeaponSection, i);
            std::memset(static_cast<void*>(&w), 0, sizeof w);
            w.id = i + 1;
            std::snprintf(w.name, sizeof w.name, "Kind %d", i + 1);
            w.slot = i % 6 + 1;
            w.grade = i % 4 + 1;
            w.basePrice = 10;
            w.maxLevel = 5;
            w.attackBonus = i + 1;
        }
        writeDatabase(bytes);
    }

    [[nodiscard]] std::vector<unsigned char> inventoryBytes() const {
        return readFile(writable_ + "0.2/" + EquipmentLocalBLL::kFileName);
    }
    static std::vector<int> kinds() {
        std::vector<int> out;
        EquipmentLocalBLL* store = EquipmentLocalBLL::create();
        for (int i = 0; i < store->getCount(); ++i)
            out.push_back(store->getEquip(i)->kind);
        return out;
    }
    // Counts the atomic writes of the inventory that reach their rename.
    void countWrites(int& writes) {
        files().setWriteFaultHook([&writes](const std::string& stage, const std::string& path) {
            if (stage == "rename" && std::filesystem::path(path).filename() == EquipmentLocalBLL::kFileName)
                ++writes;
            return true;
        });
    }
};

// More pieces than the store has room for go in together, after the ones already there, in one write.
TEST_F(EquipmentBatch, ManyPiecesAreAddedInOneWrite) {
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquip(1));
    ASSERT_TRUE(store->addEquip(2));
    const std::vector<int> batch{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    ASSERT_GT(store->getCount() + static_cast<int>(batch.size()), store->getLocalEquipMaxNum());
    int writes = 0;
    countWrites(writes);
    ASSERT_TRUE(store->addEquips(batch));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(store->getCount(), 14);
    EXPECT_EQ(inventoryBytes().size(), 14u * 256u);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    const EquipmentLocalModel& last = *store->getEquip(13);
    EXPECT_EQ(last.level, 1);
    EXPECT_EQ(last.wearer, 0);
    EXPECT_EQ(last.wornOrder, -14);
    EXPECT_EQ(last.attackBonus, 14);
    EXPECT_EQ(EquipmentLocalBLL::nameOf(last), "Kind 14");
}

// A bad id or a failed write adds none of the batch.
TEST_F(EquipmentBatch, ABatchThatCannotBeSavedWhollyAddsNothing) {
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquip(1));
    const std::vector<unsigned char> before = inventoryBytes();
    EXPECT_FALSE(store->addEquips({2, 31, 3}));
    EXPECT_FALSE(store->addEquips({0}));
    files().setWriteFaultHook([](const std::string& stage, const std::string&) { return stage != "rename"; });
    EXPECT_FALSE(store->addEquips({2, 3, 4}));
    files().setWriteFaultHook({});
    EXPECT_EQ(store->getCount(), 1);
    EXPECT_EQ(inventoryBytes(), before);
    EXPECT_TRUE(store->addEquips({}));
    EXPECT_EQ(kinds(), std::vector<int>{1});
}

// The newest pieces go in one write; a worn one takes its bonus off its wearer; asking for more than
// there are removes nothing.
TEST_F(EquipmentBatch, RemoveLastTakesTheNewestPiecesBack) {
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquips({1, 2, 3, 4, 5}));
    ASSERT_TRUE(store->wearEquip(4, 1));  // kind 5, attack 5, on hero id 1
    ASSERT_EQ(HeroModelBLL::create(GameDatabase::path())->getHero(0)->attackBonus, 5);
    EXPECT_FALSE(store->removeLast(6));
    EXPECT_EQ(store->getCount(), 5);
    int writes = 0;
    countWrites(writes);
    ASSERT_TRUE(store->removeLast(3));
    files().setWriteFaultHook({});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(inventoryBytes().size(), 2u * 256u);
    EXPECT_EQ(HeroModelBLL::create(GameDatabase::path())->getHero(0)->attackBonus, 0);
}

}  // namespace

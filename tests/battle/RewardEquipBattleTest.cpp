/*
 * Checks what killed enemies leave behind and who may collect it: coin counts, boss equipment,
 * pick-up by the main hero, and coins that time out. The fixture owns one RewardEquipBLL and
 * installs a maker that supplies bare TestDrop objects, so the store's rolls and bookkeeping run
 * without the game's own drop classes. Tests throw drops through the store, advance it with
 * update() or by running frames, and then read its drop list, the battle's gold or the saved
 * inventory. The maker is static state and is cleared again on teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/RewardEquipBLL.h"
#include "Classes/GameObject/DropObject.h"
#include "battle/BattleWorld.h"

namespace {

// A bare drop: a coin (weapon index -1) or a piece of equipment, with the pick-up box of every drop.
class TestDrop : public DropObject {
  public:
    static TestDrop* make(int weaponIndex) {
        auto* drop = new TestDrop();
        drop->weaponIndex_ = weaponIndex;
        // Gives the creation reference to the release pool, so the drop survives only if someone
        // retains it before the pool drains.
        drop->releaseLater();
        return drop;
    }
    [[nodiscard]] int getType() const override { return weaponIndex_ < 0 ? Gold : Equipment; }
    [[nodiscard]] int getWeaponIndex() const override { return weaponIndex_; }

  private:
    int weaponIndex_ = -1;
};

class RewardEquipBattleTest : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        rewards_.reset(new RewardEquipBLL());
        RewardEquipBLL::setDropMaker(
            [](int weaponIndex) -> DropObject* { return TestDrop::make(weaponIndex); });
    }
    void TearDown() override {
        // The store goes first, while the battle world its drops belong to still exists; the empty
        // maker then keeps this fixture's function from serving later tests.
        rewards_.reset();
        RewardEquipBLL::setDropMaker({});
        BattleWorld::TearDown();
    }

    struct Release {
        // The store is reference counted, so the unique_ptr has to give up its reference with
        // release() instead of deleting the object.
        void operator()(RewardEquipBLL* store) const { store->release(); }
    };
    std::unique_ptr<RewardEquipBLL, Release> rewards_;

    [[nodiscard]] int count(int type) const {
        int n = 0;
        for (const DropObject* drop : rewards_->getDrops())
            n += drop->getType() == type ? 1 : 0;
        return n;
    }
};

TEST_F(RewardEquipBattleTest, CoinCountsStayWithinTheEnemysBounds) {
    startBattle(0, {0});
    EnemyBase* enemy = addEnemy(900.0f);
    enemy->getEnemyModel()->dropLevel = 10;
    enemy->getEnemyModel()->level = 20;  // at most (10 + 10) / 5 + 4 = 8 coins
    int throws = 0, fewest = 100, most = 0;
    const int kills = 300;
    for (int i = 0; i < kills; ++i) {
        // Drops accumulate over the kills, so the coins of one kill are the difference between two
        // counts.
        const int before = count(DropObject::Gold);
        rewards_->randDrop(enemy);
        const int coins = count(DropObject::Gold) - before;
        if (coins == 0)
            continue;
        ++throws;
        fewest = std::min(fewest, coins);
        most = std::max(most, coins);
    }
    // Over 300 kills both ends of the range are expected to turn up, not merely to be respected.
    EXPECT_EQ(fewest, 3);
    EXPECT_EQ(most, 8);
    // A 30 % chance: far from 0 and from every kill.
    EXPECT_GT(throws, kills / 5);
    // With 300 kills the throws must lie strictly between 60 and 120; a 30 % chance gives about
    // 90.
    EXPECT_LT(throws, kills * 2 / 5);
}

TEST_F(RewardEquipBattleTest, ABossRollDropsOnlyKindsAboveOneHundred) {
    startBattle(0, {0});
    EnemyBase* enemy = addEnemy(900.0f);
    enemy->getEnemyModel()->dropLevel = 1000;
    std::vector<Weapon*> aboveHundred;
    EquipmentLocalBLL::getDropEquipment(aboveHundred, 1000, 100.0f);
    for (int i = 0; i < 20; ++i)
        rewards_->dropOneEquip(enemy, 100.0f);
    // If no kind qualifies, nothing may fall; otherwise each of the 20 rolls yields exactly one
    // piece.
    EXPECT_EQ(count(DropObject::Equipment), aboveHundred.empty() ? 0 : 20);
    EXPECT_EQ(count(DropObject::Gold), 0);
}

TEST_F(RewardEquipBattleTest, ACoinLeftAloneVanishesAndTheCompanionPicksNothingUp) {
    GameBLL* battle = startBattle(0, {0, 1});
    HeroBase* companion = hero(1);
    // The main hero must be far away, because he would collect the coin and hide the companion's
    // refusal to do so.
    companion->setPosition(hero(0)->position().x + 900.0f, hero(0)->position().y);
    rewards_->addOneGold(companion->position());
    DropObject* coin = rewards_->getDrops().at(0);
    ASSERT_NE(coin->parent(), nullptr);
    const int gold = battle->getBattleGold();
    rewards_->update(kFrame);
    EXPECT_EQ(rewards_->getDrops().size(), 1u);  // under the companion, not taken

    // Scatter, 1.5 s, blinking 2.3 s: still there after 3 s, gone within a few more, paying nothing.
    runUntil([] { return false; }, 3.0f);
    EXPECT_EQ(rewards_->getDrops().size(), 1u);
    const bool gone = runUntil([&] { return rewards_->getDrops().empty(); }, 8.0f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(battle->getBattleGold(), gold);
}

TEST_F(RewardEquipBattleTest, TheMainHeroPicksUpCoinsAndSavesEquipmentAtOnce) {
    GameBLL* battle = startBattle(0, {0});
    const int gold = battle->getBattleGold();
    rewards_->addOneGold(hero(0)->position());
    rewards_->addOneEquip(hero(0)->position(), 4);
    rewards_->addOneEquip(hero(0)->position(), 30);  // no such weapon: nothing thrown
    ASSERT_EQ(rewards_->getDrops().size(), 2u);
    rewards_->update(kFrame);
    EXPECT_TRUE(rewards_->getDrops().empty());
    // A coin is worth 10 gold. The weapon thrown with index 4 is stored as kind 5, since kinds
    // count from 1 and indices from 0.
    EXPECT_EQ(battle->getBattleGold(), gold + 10);
    EquipmentLocalBLL* inventory = EquipmentLocalBLL::create();
    ASSERT_EQ(inventory->getCount(), 1);
    EXPECT_EQ(inventory->getEquip(0)->kind, 5);
}

TEST_F(RewardEquipBattleTest, DropsOutliveTheirStoreSafely) {
    startBattle(0, {0});
    rewards_->addOneGold({hero(0)->position().x + 900.0f, hero(0)->position().y});
    DropObject* coin = rewards_->getDrops().at(0);
    // This reference keeps the coin readable after the store has let go of its own. It is given
    // back at the end of the test.
    coin->retain();
    rewards_.reset();
    runUntil([] { return false; }, 5.0f);  // its call-back runs with the store gone
    EXPECT_NE(coin->parent(), nullptr);    // left to the battle layer
    coin->release();
}

}  // namespace

// Drops reaching the main hero in a running battle: the piece goes into the stored inventory at once
// and a copy of it rises over the hero.
#include "BattleWorld.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/RewardEquipBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "Classes/GameObject/DropEquip.h"
#include "Classes/GameObject/DropGold.h"
#include "Classes/GameStateProviders.h"

namespace {

using BattleDropsTest = BattleWorld;

// Sends drops and kills through a live battle and checks where each result lands: the stored
// equipment list, the controller's gold and picked list, and the nodes on the map layer. Pick-ups
// go straight to the hero through getDropObject, while kills go through enemyWillDie and the
// rewards store. The inventory is read through a newly created EquipmentLocalBLL, so the checks
// see saved data and not a list held in memory. The map is counted by walking its direct children,
// which is how the rising copy of a picked piece is told from the stored one.
int equipCopiesOnTheMap() {
    int copies = 0;
    for (engine::Node* child : GameBLL::instance()->getGameLayer()->getMapLayer()->children())
        if (dynamic_cast<DropEquip*>(child))
            ++copies;
    return copies;
}

TEST_F(BattleDropsTest, AnEquipmentPickUpIsSavedAtOnceAndShownRisingOverTheHero) {
    GameBLL* battle = startBattle(0, {0});
    // The count before the pick-up is also the index of the appended piece: with 3 stored, the new
    // one is getEquip(3).
    const int before = EquipmentLocalBLL::create()->getCount();
    // The drop is handed over without ever being put on the map, so a DropEquip found there later
    // can only be the rising copy.
    hero(0)->getDropObject(DropEquip::create(4));

    EquipmentLocalBLL* stored = EquipmentLocalBLL::create();  // read back from the file
    // This has to stop the test on failure, because the next line reads the entry at index
    // `before`.
    ASSERT_EQ(stored->getCount(), before + 1);
    EXPECT_EQ(stored->getEquip(before)->kind, 5) << "weapon index 4 is equipment id 5";
    EXPECT_EQ(battle->getPickedWeaponIndices(), (std::vector<int>{4}));
    ASSERT_EQ(equipCopiesOnTheMap(), 1);
    EXPECT_TRUE(runUntil([] { return equipCopiesOnTheMap() == 0; }, 1.0f)) << "the tip removes itself";
}

TEST_F(BattleDropsTest, AGoldPickUpPaysTenAndListsNoEquipment) {
    GameBLL* battle = startBattle(0, {0});
    const int before = EquipmentLocalBLL::create()->getCount();
    hero(0)->getDropObject(DropGold::create());
    EXPECT_EQ(battle->getBattleGold(), 10);
    EXPECT_EQ(EquipmentLocalBLL::create()->getCount(), before);
    EXPECT_TRUE(battle->getPickedWeaponIndices().empty());
    EXPECT_EQ(equipCopiesOnTheMap(), 0);
}

TEST_F(BattleDropsTest, KillsDropByTheKindOfLevel) {
    struct Case {
        const char* name;
        bool trial, boss;
    };
    const Case cases[] = {{"ordinary", false, false}, {"boss", false, true}, {"trial", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBLL* battle = startBattle(0, {0});
        // The flags are set after the battle has started, so the kind of level has to be looked up
        // when an enemy dies.
        LevelBLL::instance()->setIsTryGame(c.trial);
        LevelBLL::instance()->setIsBossLevel(c.boss);
        EnemyBase* enemy = addEnemy(900.0f);  // far from the hero: nothing is picked up
        enemy->getEnemyModel()->dropLevel = 1000;
        std::vector<Weapon*> aboveHundred;
        // Asks which pieces a roll of 100 can give at this drop level; the boss case below expects
        // one piece per kill, or none if the list is empty.
        EquipmentLocalBLL::getDropEquipment(aboveHundred, 1000, 100.0f);
        // One enemy is reported dying 40 times. At a 30 % coin chance that averages 12 coins, far
        // above the floor of 3 used for the ordinary level.
        for (int kill = 0; kill < 40; ++kill)
            battle->enemyWillDie(enemy);
        int coins = 0, pieces = 0;
        // The conditional picks the counter itself, so the increment lands on `coins` or `pieces`.
        for (DropObject* drop : battle->getRewards()->getDrops())
            ++(drop->getType() == DropObject::Gold ? coins : pieces);
        if (c.trial) {
            EXPECT_EQ(coins + pieces, 0) << "a trial drops nothing";
        } else if (c.boss) {
            EXPECT_EQ(coins, 0) << "no coins on a boss level";
            EXPECT_EQ(pieces, aboveHundred.empty() ? 0 : 40) << "every roll is 100";
        } else {
            // 40 kills at a 30 % coin chance: all without coins has odds of 0.7^40.
            EXPECT_GE(coins, 3);
            EXPECT_GT(pieces, 0) << "a drop level of 1000 lets every kind compete for the roll";
        }
        // The drops are on the battle layer, where the battle dump finds them.
        EXPECT_EQ(GameStateProviders::battle()["drops"].size(), static_cast<std::size_t>(coins + pieces));
        // Both singletons go, so that the trial or boss flag of one case can't reach the next.
        GameBLL::destory();
        LevelBLL::destory();
    }
}

TEST_F(BattleDropsTest, DropsLeftOnTheGroundWhenTheBattleIsTornDownRunOutHarmlessly) {
    GameBLL* battle = startBattle(0, {0});
    battle->getRewards()->addOneGold({900.0f, 128.0f});
    battle->getRewards()->addOneEquip({900.0f, 128.0f}, 7);
    // Fetched while the controller still exists, since the count is taken again after it is gone.
    engine::Node* map = layer()->getMapLayer();
    const auto dropsOn = [map] {
        int n = 0;
        for (engine::Node* child : map->children())
            n += dynamic_cast<DropObject*>(child) != nullptr;
        return n;
    };
    ASSERT_EQ(dropsOn(), 2);
    GameBLL::destory();  // the store goes with the battle; the scene, and the drops in it, live on
    for (float t = 0.0f; t < 5.0f; t += kFrame)
        frame();
    EXPECT_EQ(dropsOn(), 2) << "their end call-backs found no store and left them alone";
}

TEST_F(BattleDropsTest, TheBattleDumpListsDropsOnTheGroundButNotThePickUpTip) {
    GameBLL* battle = startBattle(0, {0});
    DropGold* coin = DropGold::create();
    coin->setPosition(400.0f, 140.0f);
    layer()->addGameObject(coin);
    DropEquip* piece = DropEquip::create(12);
    piece->setPosition(420.0f, 150.0f);
    layer()->addGameObject(piece);
    hero(0)->getDropObject(DropEquip::create(3));  // its tip rises on the map too
    ASSERT_EQ(battle->getPickedWeaponIndices(), (std::vector<int>{3}));

    const nlohmann::json dump = GameStateProviders::battle();
    // Arrays compare in order, so the coin must come before the piece; a coin carries -1 as its
    // weapon index.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"type": 0, "weaponIndex": -1, "x": 400.0, "y": 140.0},
        {"type": 1, "weaponIndex": 12, "x": 420.0, "y": 150.0}])");
    EXPECT_EQ(dump["drops"], expected);
    EXPECT_EQ(dump["picked"], nlohmann::json::parse("[3]"));
}

}  // namespace

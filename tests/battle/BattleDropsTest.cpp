// Drops reaching the main hero in a running battle: the piece goes into the stored inventory at once
// and a copy of it rises over the hero.
#include "BattleWorld.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameObject/DropEquip.h"
#include "Classes/GameObject/DropGold.h"
#include "Classes/GameStateProviders.h"

namespace {

using BattleDropsTest = BattleWorld;

int equipCopiesOnTheMap() {
    int copies = 0;
    for (engine::Node* child : GameBLL::instance()->getGameLayer()->getMapLayer()->children())
        if (dynamic_cast<DropEquip*>(child))
            ++copies;
    return copies;
}

TEST_F(BattleDropsTest, AnEquipmentPickUpIsSavedAtOnceAndShownRisingOverTheHero) {
    GameBLL* battle = startBattle(0, {0});
    const int before = EquipmentLocalBLL::create()->getCount();
    hero(0)->getDropObject(DropEquip::create(4));

    EquipmentLocalBLL* stored = EquipmentLocalBLL::create();  // read back from the file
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
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"type": 0, "weaponIndex": -1, "x": 400.0, "y": 140.0},
        {"type": 1, "weaponIndex": 12, "x": 420.0, "y": 150.0}])");
    EXPECT_EQ(dump["drops"], expected);
    EXPECT_EQ(dump["picked"], nlohmann::json::parse("[3]"));
}

}  // namespace

// Drops on the ground: their pick-up box, the equipment icon and its clone, and indices that name no
// weapon.
#include <string>

#include "ActorWorld.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "Classes/GameObject/DropEquip.h"
#include "Classes/GameObject/DropGold.h"
#include "engine/scene/Sprite.h"

namespace {

using DropTest = ActorWorld;

// Both drops are placed on one point, so their boxes can be compared with one set of expected
// corners. Gold has no weapon behind it and reports -1, one of the indices DropEquip::create()
// refuses in the last test here.
TEST_F(DropTest, GoldAndEquipmentAtOnePlaceHaveTheSame30PointPickUpBox) {
    DropGold* gold = DropGold::create();
    DropEquip* equip = DropEquip::create(4);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(gold->getType(), DropObject::Gold);
    EXPECT_EQ(equip->getType(), DropObject::Equipment);
    EXPECT_EQ(gold->getWeaponIndex(), -1);
    gold->setPosition(100.0f, 40.0f);
    equip->setPosition(100.0f, 40.0f);
    YvOBB* a = gold->getOBB();
    YvOBB* b = equip->getOBB();
    // The box reaches 15 points from the position on each side: 100 - 15 = 85 and 100 + 15 = 115
    // across, 40 - 15 = 25 and 40 + 15 = 55 upwards. The order counts, since vertex i is compared
    // with corner i.
    const engine::Point corners[] = {{85.0f, 25.0f}, {115.0f, 25.0f}, {115.0f, 55.0f}, {85.0f, 55.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(a->getVertex(i).x, corners[i].x);
        EXPECT_FLOAT_EQ(a->getVertex(i).y, corners[i].y);
        EXPECT_FLOAT_EQ(b->getVertex(i).x, corners[i].x);
        EXPECT_FLOAT_EQ(b->getVertex(i).y, corners[i].y);
    }
}

TEST_F(DropTest, AnEquipmentDropShowsItsWeaponsIconAndItsCloneIsTheSameWeapon) {
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    ASSERT_TRUE(weapons && weapons->isLoaded());
    // 0 and 29 are the two ends of the valid range, as -1 and 30 are refused below.
    for (int index : {0, 17, 29}) {
        SCOPED_TRACE(index);
        DropEquip* drop = DropEquip::create(index);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->getWeaponIndex(), index);
        EXPECT_EQ(drop->iconPicture(), std::string(weapons->getWeapon(index)->picture));
        ASSERT_NE(drop->icon(), nullptr) << "the weapon's picture is an asset";
        DropEquip* copy = drop->clone();
        ASSERT_NE(copy, nullptr);
        // The clone has to be a second object, not the same pointer handed back; what the two
        // share is the weapon index and the picture path.
        EXPECT_NE(copy, drop);
        EXPECT_EQ(copy->getWeaponIndex(), index);
        EXPECT_EQ(copy->iconPicture(), drop->iconPicture());
        ASSERT_NE(copy->icon(), nullptr);
    }
}

TEST_F(DropTest, AnIndexThatNamesNoWeaponGivesNoDrop) {
    // Callers skip a null drop; a drop of no weapon would put nothing into the inventory.
    for (int index : {-1, 30, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(DropEquip::create(index), nullptr);
    }
}

}  // namespace

/*
 * Runs heroes in started battles and checks what their attacks do on the map. Some tests call the
 * attack, frame event or state change directly on the hero, while others hold the attack button
 * and let the battle's frames drive it. Results are read back from the projectiles among the map's
 * children, the hero's position and current movement, the enemy's health or the battle's combo
 * count. Each battle has to be started before heroes, map or enemies are reached, since those come
 * from the current battle instance.
 */
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/HeroBow.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Point;

class HeroBowBattleTest : public BattleWorld {
  protected:
    // The projectiles on the battle map, in the order they were added.
    static std::vector<BulletObject*> arrows() {
        // Built anew on each call by casting every child of the map, so nodes that are not
        // projectiles drop out and a later call sees arrows added or removed since.
        std::vector<BulletObject*> found;
        for (engine::Node* child : map()->children())
            if (auto* bullet = dynamic_cast<BulletObject*>(child))
                found.push_back(bullet);
        return found;
    }
    // The archer of a level-1 battle, turned left.
    HeroBow* archerFacingLeft() {
        startBattle(0, {1});
        auto* archer = dynamic_cast<HeroBow*>(hero(0));
        // A failed cast is only recorded here, because a fatal assertion cannot return from a
        // non-void function; callers therefore test the pointer and stop.
        EXPECT_NE(archer, nullptr) << "hero index 1 is the archer";
        archer->setFacing({-1.0f, 0.0f});
        // The direction goes into the behaviour output data as well as the actor, so both agree on
        // left before the test attacks.
        archer->getBevOutputData()->facing = {-1.0f, 0.0f};
        return archer;
    }
};

TEST_F(HeroBowBattleTest, ArcherFacingLeftShootsAcrossTheMapTowardsNegativeX) {
    HeroBow* archer = archerFacingLeft();
    if (!archer)
        return;
    archer->setPositionX(600.0f);
    const Point at = archer->position();
    archer->commonAttack();
    EXPECT_EQ(archer->createAttackObject(), nullptr) << "chain steps shoot, they build no volume";
    // Collected after both calls, so the count of one also shows that createAttackObject added no
    // second arrow.
    const std::vector<BulletObject*> shot = arrows();
    ASSERT_EQ(shot.size(), 1u);
    BulletObject* arrow = shot[0];
    EXPECT_EQ(arrow->position(), at + Point(0.0f, 100.0f));
    EXPECT_EQ(arrow->getAttackType(), BulletObject::HitsEnemies);
    EXPECT_EQ(arrow->getAttack(), archer->getHeroModel()->attack);
    EXPECT_FLOAT_EQ(arrow->getRepelPower(), 8.0f);
    EXPECT_FALSE(arrow->getPenetrateAttack());
    ASSERT_NE(arrow->getSprite(), nullptr);
    EXPECT_TRUE(arrow->getSprite()->isFlippedX());
    const float width = static_cast<float>(GameBLL::instance()->getMaxMapWidth());
    // A zero width would make the expected flight time below zero seconds and the check
    // meaningless.
    ASSERT_GT(width, 0.0f);
    EXPECT_NEAR(arrow->getFlightTime(), width / HeroBow::kArrowSpeed, 1e-4f);
    const Point before = arrow->position();
    // One step of 0.01 s covers 30 points, a rate of 3000 points per second, with the height
    // unchanged.
    arrow->update(0.01f);
    EXPECT_NEAR(arrow->position().x, before.x - 30.0f, 0.01f);
    EXPECT_NEAR(arrow->position().y, before.y, 0.01f);
}

TEST_F(HeroBowBattleTest, ArcherFacingLeftRecoilsToTheRight) {
    HeroBow* archer = archerFacingLeft();
    if (!archer)
        return;
    archer->setPositionX(600.0f);
    frame();
    const float x = archer->position().x;
    // The event is fed in by hand, so the recoil is tested without playing the movement; the
    // archer faces left and must end 150 points to the right.
    archer->frameEvent(nullptr, "move1", 0, 0);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_NEAR(archer->position().x, x + 150.0f, 1.0f);
}

}  // namespace

namespace {

using HeroChainBattleTest = BattleWorld;

// Holding attack runs the brawler's whole chain through its behaviour tree, step 1 again after step 4, and
// each round's pushes carry it forward.
TEST_F(HeroChainBattleTest, HeldAttackCyclesTheBrawlersChainAndStepsForward) {
    GameBLL* battle = startBattle(0, {0});
    HeroBase* brawler = hero(0);
    brawler->setPositionX(300.0f);
    const ActionFileModel& f = *brawler->getActionFileMode();
    const std::vector<std::string> chain = {f.attackMove1, f.attackMove2, f.attackMove3, f.attackMove4};
    battle->pressButton(AttackButtonAttack);
    std::vector<std::string> played;
    const float x = brawler->position().x;
    // A name is stored only when it differs from the last one, so a movement lasting many frames
    // counts once. The first frame must already show step 1, or another name would lead the list;
    // 600 frames bound the wait if the chain stalls.
    for (int i = 0; i < 600 && played.size() < 5; ++i) {
        frame();
        const std::string& now = brawler->getArmature()->animation().currentMovementName();
        if (played.empty() || played.back() != now)
            played.push_back(now);
    }
    battle->cancelButton(AttackButtonAttack);
    const std::vector<std::string> expected = {chain[0], chain[1], chain[2], chain[3], chain[0]};
    EXPECT_EQ(played, expected);
    // The pushes add up to 120 points, so the limit of 100 leaves 20 to spare.
    EXPECT_GT(brawler->position().x, x + 100.0f) << "move2, move3 and move4 push 25 + 25 + 70 points";
}

}  // namespace

namespace {

using HeroStrikeBattleTest = BattleWorld;

// Each class, holding attack next to an enemy, wounds it with its own chain (the archer with its arrows).
TEST_F(HeroStrikeBattleTest, EveryClassWoundsAnEnemyInFront) {
    for (int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        GameBLL* battle = startBattle(0, {index});
        HeroBase* striker = hero(0);
        striker->setPositionX(400.0f);
        EnemyBase* enemy = addEnemy(470.0f);
        enemy->getEnemyModel()->health = 1000000;  // lives through the whole test
        const int before = enemy->getEnemyModel()->health;
        battle->pressButton(AttackButtonAttack);
        // The result is ignored because the health check below decides; the button is released
        // either way.
        runUntil([&] { return enemy->getEnemyModel()->health < before; }, 3.0f);
        battle->cancelButton(AttackButtonAttack);
        EXPECT_LT(enemy->getEnemyModel()->health, before);
        // Both singletons are dropped at the end of each round, so the next class does not start
        // on this round's battle or level.
        GameBLL::destory();
        LevelBLL::destory();
        frame();
    }
}

}  // namespace

namespace {

// The fan's three arrows pierce: an enemy in their path is struck by each at most once however many frames
// an arrow spends crossing it, and the arrows fly on past it.
TEST_F(HeroBowBattleTest, FanArrowsPierceAndStrikeAnEnemyOnceEach) {
    GameBLL* battle = startBattle(0, {1});
    auto* archer = dynamic_cast<HeroBow*>(hero(0));
    ASSERT_NE(archer, nullptr);
    archer->setPositionX(300.0f);
    EnemyBase* enemy = addEnemy(712.0f);  // where all three arrows cross its body
    enemy->getEnemyModel()->health = 1000000;
    frame();
    archer->changeState(GameEnum::Skill, archer->getActionFileMode()->skillMove2);
    ASSERT_TRUE(runUntil([] { return !arrows().empty(); }, 1.0f))
        << "the movement's hit event shoots the fan";
    const std::vector<BulletObject*> fan = arrows();
    ASSERT_EQ(fan.size(), 3u);
    for (BulletObject* arrow : fan) {
        EXPECT_TRUE(arrow->getPenetrateAttack());
        EXPECT_NEAR(arrow->getFlightTime(), 1700.0f / HeroBow::kFanSpeed, 1e-3f);
    }
    // Taken once the fan is in the air, so only later hits count: 3 arrows times 1 hit gives 3,
    // while a strike on every overlapping frame would give more.
    const int combo = battle->getComboCount();
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_EQ(battle->getComboCount() - combo, 3) << "each arrow strikes the enemy once, over several frames";
    // Without this count, the loop below would pass on an empty list if the arrows had been
    // removed on impact.
    ASSERT_EQ(arrows().size(), 3u);
    for (BulletObject* arrow : arrows())
        EXPECT_TRUE(arrow->isVisible() && arrow->getIsCollision()) << "piercing arrows fly on";
}

}  // namespace

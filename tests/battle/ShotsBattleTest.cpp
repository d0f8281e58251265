// Projectiles in a battle: the bullet manager's hits for each side, its removal of spent shots, the ranged
// enemy's straight shot and the cannon's lobbed shell with its explosion. The battle is built but left in
// its ready state, so nothing moves unless a test moves it: frames run only the timed actions.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/EnemyBoss.h"
#include "Classes/GameObject/EnemyBow.h"
#include "Classes/GameObject/EnemyCannon.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace {

// Zero-based record indices in the enemy store, followed by the height on which the fighters
// stand.
constexpr int kBowIndex = 1;
constexpr int kCannonIndex = 11;
constexpr float kGround = 128.0f;

class ShotsBattleTest : public BattleWorld {
  protected:
    // The battle of level 1 with `heroes`, built and on screen but not started.
    GameBLL* buildBattle(const std::vector<int>& heroes) {
        // The heroes are chosen before createGame() builds the scene; the frame after
        // replaceScene() lets the scene runner make the switch.
        LevelBLL::instance()->getHeroList() = heroes;
        LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
        GameBLL* battle = GameBLL::instance();
        engine::SceneRunner::instance().replaceScene(battle->createGame(levels->getLevel(0)));
        frame();
        return battle;
    }

    static EnemyModel record(int index) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        // A copy, so a test can change offsets or distances without altering the store's record.
        // Level 1 gives the tests the same starting level for any enemy.
        EnemyModel copy = *enemies->getEnemy(index);
        copy.level = 1;
        return copy;
    }

    // An enemy of class T from `model`, standing at `at`, in the battle.
    template <typename T>
    static T* place(const EnemyModel& model, engine::Point at, bool facingRight = true) {
        T* enemy = T::create();
        // The record is loaded before the enemy is positioned, turned and handed to the battle, so
        // it joins the battle fully set up.
        enemy->loadData(&model);
        enemy->puton(at);
        enemy->setFacing({facingRight ? 1.0f : -1.0f, 0.0f});
        GameBLL::instance()->addEnemy(enemy);
        return enemy;
    }

    // A hero's projectile with a real picture (its box is the picture's), at `at`, flying right.
    static BulletObject* heroArrow(engine::Point at, bool piercing) {
        BulletObject* arrow = BulletObject::create();
        arrow->setSprite(engine::Sprite::createWithFrameName("v_arrow_4.png"));
        arrow->setAttackType(BulletObject::HitsEnemies);
        arrow->setAttackObject(hero(0));
        arrow->setAttack(500);
        arrow->setPenetrateAttack(piercing);
        arrow->setPosition(at);
        // The target lies 2000 points away at 1500 points per second, about 1.3 s of flight, so
        // the arrow does not end by itself during the few updates of a collision test. The
        // position is set first because the flight starts from there.
        arrow->setTargetPos(at + engine::Point{2000.0f, 0.0f}, 1500.0f);
        BulletBLL::getInstance()->addBullet(arrow);
        return arrow;
    }

    static void placeHero(int slot, engine::Point at) { hero(slot)->setPosition(at); }
    static int heroHealth(int slot) { return hero(slot)->getHeroModel()->health; }
    static BulletBLL* bullets() { return BulletBLL::getInstance(); }
};

// Three enemies stand 10 points apart under one arrow, so it overlaps them all from the first
// update. What differs between the cases is how many it may strike.
TEST_F(ShotsBattleTest, HeroArrowHitsLiveEnemiesItOverlapsOncePiercingOrOnlyTheFirst) {
    struct Case {
        const char* what;
        bool piercing;
        bool firstDead;
        std::vector<bool> hurt;  // per enemy, in list order
        int combo;
        bool spent;
    };
    const Case cases[] = {
        {"piercing", true, false, {true, true, true}, 3, false},
        {"not piercing", false, false, {true, false, false}, 1, true},
        {"not piercing, first dead", false, true, {false, true, false}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBLL* battle = buildBattle({0});
        const EnemyModel model = record(0);
        // Retained, so the health of an enemy can still be read if the battle lets go of it.
        std::vector<engine::Retained<EnemyBase>> enemies;
        for (float x : {600.0f, 610.0f, 620.0f})
            enemies.emplace_back(place<EnemyBase>(model, {x, kGround}));
        if (c.firstDead)
            enemies[0]->die();
        // Health is noted after the early death, so a dead enemy counts as hurt only if the arrow
        // lowers its value further.
        std::vector<int> health;
        for (const auto& e : enemies)
            health.push_back(e->getEnemyModel()->health);
        const int combo = battle->getComboCount();
        const engine::Retained<BulletObject> arrow(heroArrow({610.0f, kGround + 40.0f}, c.piercing));

        for (int i = 0; i < 3; ++i)  // still over all three: nobody is struck twice
            bullets()->update(kFrame);
        for (std::size_t i = 0; i < enemies.size(); ++i)
            EXPECT_EQ(enemies[i]->getEnemyModel()->health < health[i], c.hurt[i]) << "enemy " << i;
        // The combo counter is compared with its value before the shot: three victims add 3, and a
        // single one adds 1 although three updates run.
        EXPECT_EQ(battle->getComboCount() - combo, c.combo);
        // The collision flag is true while the arrow may still strike. Once spent it is hidden and
        // no longer collides, yet it stays in the live list.
        EXPECT_EQ(arrow->getIsCollision(), !c.spent);
        EXPECT_EQ(arrow->isVisible(), !c.spent);
        EXPECT_EQ(bullets()->getBullets().size(), 1u) << "a spent arrow flies on until its flight ends";
        // The enemies are given up before their battle is destroyed, and the bullet manager goes
        // last, so the next case builds both singletons anew.
        enemies.clear();
        GameBLL::destory();
        BulletBLL::destroyInstance();
    }
}

TEST_F(ShotsBattleTest, EnemyShotHitsTheFirstHeroItOverlapsUnlessItPierces) {
    for (bool piercing : {false, true}) {
        SCOPED_TRACE(piercing ? "piercing" : "not piercing");
        buildBattle({0, 1});
        placeHero(0, {500.0f, kGround});
        // Both heroes share one spot, so overlap cannot decide between them: a plain shot must
        // take slot 0 and spare slot 1, while a piercing one hurts both.
        placeHero(1, {500.0f, kGround});
        const int before[] = {heroHealth(0), heroHealth(1)};
        EnemyBow* archer = place<EnemyBow>(record(kBowIndex), {900.0f, kGround}, false);
        BulletObject* shot = EnemyShot::make(*archer);
        shot->setPosition({500.0f, kGround + 60.0f});
        shot->setTargetPos({0.0f, kGround + 60.0f}, 1500.0f);
        shot->setPenetrateAttack(piercing);
        bullets()->addBullet(shot);
        bullets()->update(kFrame);
        EXPECT_LT(heroHealth(0), before[0]);
        EXPECT_EQ(heroHealth(1) < before[1], piercing);
        GameBLL::destory();
        BulletBLL::destroyInstance();
    }
}

TEST_F(ShotsBattleTest, SpentShotsAreQueuedOnceAndRemovedAtTheEndOfTheFrame) {
    buildBattle({0});
    BulletObject* arrow = heroArrow({100.0f, 600.0f}, false);
    engine::Node* parent = arrow->parent();
    ASSERT_NE(parent, nullptr) << "shown on the battle layer";
    // The new target is 20 points off, which takes about 0.013 s at 1500 points per second.
    arrow->setTargetPos({120.0f, 600.0f}, 1500.0f);  // arrives within the first frame
    // The manager and the layer both drop the arrow in the update below; this reference keeps it
    // readable for the checks.
    const engine::Retained<BulletObject> keep(arrow);
    // The arrow is queued by hand before the update in which it arrives, so its own arrival meets
    // an entry that is already there.
    bullets()->addWaitRemove(arrow);  // a second report of the same end
    ASSERT_EQ(bullets()->getWaitRemove().size(), 1u);
    bullets()->update(kFrame);
    EXPECT_TRUE(arrow->getIsDone());
    EXPECT_TRUE(bullets()->getBullets().empty());
    EXPECT_TRUE(bullets()->getWaitRemove().empty());
    EXPECT_EQ(arrow->parent(), nullptr);

    // A projectile the manager never held still leaves its parent.
    BulletObject* stray = BulletObject::create();
    parent->addChild(stray);
    // The stray was added to the layer directly and never passed to addBullet(), so it is absent
    // from the live list.
    bullets()->removeBullet(stray);
    EXPECT_EQ(stray->parent(), nullptr);

    // A flight that ends on its own action after the battle let the manager go queues nowhere.
    BulletObject* late = heroArrow({100.0f, 600.0f}, false);
    BulletBLL::destroyInstance();
    // Called directly to play the end of the flight at a moment when no manager exists. The
    // projectile must neither fail nor leave its parent.
    late->executeCallback();
    EXPECT_EQ(late->parent(), parent) << "left to the battle layer";
}

TEST_F(ShotsBattleTest, LiveListKeepsAProjectileItsParentLetGo) {
    buildBattle({0});
    BulletObject* arrow = heroArrow({100.0f, 600.0f}, false);
    arrow->removeFromParent(true);  // the layer cleans it up while it still flies
    // Draining the pool drops the creation reference as well. With the parent's reference gone
    // too, the live list is what keeps the arrow alive.
    engine::ReleasePool::instance().drain();
    bullets()->update(kFrame);  // walks the live list: the projectile must still be there
    ASSERT_EQ(bullets()->getBullets().size(), 1u);
    // Having moved right from 100 shows that the manager still advances the arrow, not merely that
    // it still lists it.
    EXPECT_GT(arrow->position().x, 100.0f);
}

TEST_F(ShotsBattleTest, ArcherFacingLeftFiresFromItsLaunchOffsetTowardsItsReach) {
    for (int spins : {0, 1}) {
        SCOPED_TRACE(spins ? "spinning" : "not spinning");
        buildBattle({0});
        EnemyModel model = record(kBowIndex);
        model.attackDistance = 300;
        // Offsets are stored as text. The launch point is (1000, 200 + 60) = (1000, 260); the
        // target lies 300 to the left and 20 below that point, at (700, 240).
        std::snprintf(model.bulletStartOffset, sizeof(model.bulletStartOffset), "{0,60}");
        std::snprintf(model.bulletEndOffset, sizeof(model.bulletEndOffset), "{0,-20}");
        model.bulletSpins = spins;
        EnemyBow* archer = place<EnemyBow>(model, {1000.0f, 200.0f}, false);
        EXPECT_EQ(archer->createAttackObject(), nullptr) << "a shot, no hit volume";
        ASSERT_EQ(bullets()->getBullets().size(), 1u);
        const engine::Retained<BulletObject> shot = bullets()->getBullets()[0];
        EXPECT_EQ(shot->position(), (engine::Point{1000.0f, 260.0f}));
        EXPECT_EQ(shot->getAttackType(), BulletObject::HitsHeroes);
        EXPECT_EQ(shot->getAttackObject(), archer);
        EXPECT_TRUE(shot->getSprite() && shot->getSprite()->isFlippedX()) << "mirrored facing left";
        // The path is the diagonal of 300 and 20, about 300.7 points, which takes 0.2004 s and so
        // lies within the tolerance.
        EXPECT_NEAR(shot->getFlightTime(), 0.2f, 1e-3f) << "about 300 points at 1500 points per second";
        for (int i = 0; i < 9; ++i)
            frame();  // the turn is a timed action of the scene
        // The turn runs on frames while the flight runs on the manager's update(), so the shot can
        // be seen turning here before it has been moved at all.
        EXPECT_EQ(shot->rotation() != 0.0f, spins == 1);
        while (!shot->getIsDone())
            bullets()->update(kFrame);
        // Compared exactly: the last step must put the shot on its target however the frame length
        // divides the path.
        EXPECT_EQ(shot->position(), (engine::Point{700.0f, 240.0f})) << "ends on its target, not past it";
        GameBLL::destory();
        BulletBLL::destroyInstance();
    }
}

TEST_F(ShotsBattleTest, ShotOfAnArcherThatDiedMeanwhileStillStrikesCleanly) {
    GameBLL* battle = buildBattle({0});
    placeHero(0, {500.0f, kGround});
    const int before = heroHealth(0);
    EnemyBow* archer = place<EnemyBow>(record(kBowIndex), {900.0f, kGround}, false);
    archer->createAttackObject();
    ASSERT_EQ(bullets()->getBullets().size(), 1u);
    // With health at 1 the blow below is sure to kill, whatever the archer's record says.
    archer->getEnemyModel()->health = 1;
    AttackObject* blow = AttackObject::create();
    blow->setAttackObject(hero(0));
    blow->setAttack(1000);
    archer->beAttack(blow);
    battle->removeEnemy(archer);
    // Together with removeEnemy() this drops the references held by the battle and the pool, so
    // the shot has to strike without help from the archer's place in the battle.
    engine::ReleasePool::instance().drain();
    // The bound of 60 updates keeps a shot that is never removed from looping for ever; the last
    // check then reports it.
    for (int i = 0; i < 60 && !bullets()->getBullets().empty(); ++i)
        bullets()->update(kFrame);
    EXPECT_LT(heroHealth(0), before);
    EXPECT_TRUE(bullets()->getBullets().empty()) << "removed when its flight ended";
}

TEST_F(ShotsBattleTest, CannonDrawsAFreshFireDistanceWithinEightyBelowItsReachOnEveryTick) {
    buildBattle({0});
    EnemyCannon* cannon = place<EnemyCannon>(record(kCannonIndex), {300.0f, kGround});
    const int reach = cannon->readBevNodeInputData()->attackDistance;
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i) {
        // Each read of the input data draws again. The values lie above reach - 80 and at most at
        // reach, and twenty draws must not all be equal.
        const int fire = cannon->readBevNodeInputData()->fireDistance;
        EXPECT_LE(fire, reach);
        EXPECT_GT(fire, reach - 80);
        drawn.push_back(fire);
    }
    EXPECT_NE(*std::min_element(drawn.begin(), drawn.end()), *std::max_element(drawn.begin(), drawn.end()));
}

TEST_F(ShotsBattleTest, ExplosionHitsHeroesStrictlyWithinFiftyOfTheLandingXAtAnyHeight) {
    struct Case {
        float dx, height;
        bool hit;
    };
    // Only the horizontal distance counts, and 50 itself is already outside: 49.5 hits even at
    // height 600, while 50 on the ground misses.
    const Case cases[] = {{0.0f, kGround, true},   {-49.0f, kGround, true},  {49.5f, 600.0f, true},
                          {50.0f, kGround, false}, {-50.0f, kGround, false}, {120.0f, kGround, false},
                          {10.0f, 2000.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " height " << c.height);
        buildBattle({0});
        EnemyCannon* cannon = place<EnemyCannon>(record(kCannonIndex), {300.0f, kGround});
        // The landing point is 600 points from the cannon, so a hit can only come from distance to
        // the explosion and not to the enemy that fired.
        const engine::Point landing{900.0f, kGround};
        placeHero(0, {landing.x + c.dx, c.height});
        const int before = heroHealth(0);
        cannon->bulletExplode(landing);
        EXPECT_EQ(heroHealth(0) < before, c.hit);
        GameBLL::destory();
    }
}

TEST_F(ShotsBattleTest, ShellLandsWhereItWasAimedEvenAfterItsCannonDied) {
    GameBLL* battle = buildBattle({0});
    EnemyCannon* cannon = place<EnemyCannon>(record(kCannonIndex), {300.0f, kGround});
    // Record 11: launch offset (70, 75), target offset (0, -75), reach 650: lands at (950, 128).
    placeHero(0, {950.0f, kGround});
    const int before = heroHealth(0);
    EXPECT_EQ(cannon->createAttackObject(), nullptr);
    // Shells are kept in a list of their own, apart from the bullets that are tested for
    // collisions; the damage comes from the explosion on landing.
    ASSERT_EQ(bullets()->getShells().size(), 1u);
    const engine::Retained<BulletObject> shell = bullets()->getShells()[0];
    EXPECT_TRUE(bullets()->getBullets().empty()) << "the shell never collides";
    // The cannon stands at (300, 128), so the launch offset gives (370, 203). The reach counts
    // from the cannon itself, 300 + 650 = 950, and the height is 203 - 75 = 128.
    EXPECT_EQ(shell->position(), (engine::Point{370.0f, 203.0f}));

    // The cannon is killed and released while its shell is in the air, so the landing must not
    // depend on the battle still holding it.
    cannon->getEnemyModel()->health = 1;
    AttackObject* blow = AttackObject::create();
    blow->setAttackObject(hero(0));
    blow->setAttack(1000);
    cannon->beAttack(blow);
    battle->removeEnemy(cannon);
    engine::ReleasePool::instance().drain();
    ASSERT_TRUE(runUntil([&] { return shell->parent() == nullptr; }, 2.0f)) << "explodes and leaves";
    EXPECT_LT(heroHealth(0), before);
    EXPECT_TRUE(bullets()->getShells().empty());
}

TEST_F(ShotsBattleTest, PauseFreezesShellsAndShotsUntilTheBattleResumes) {
    GameBLL* battle = buildBattle({0});
    EnemyCannon* cannon = place<EnemyCannon>(record(kCannonIndex), {300.0f, kGround});
    placeHero(0, {950.0f, kGround});
    const int before = heroHealth(0);
    cannon->createAttackObject();
    const engine::Retained<BulletObject> shell = bullets()->getShells()[0];
    EnemyBow* archer = place<EnemyBow>(record(6), {300.0f, kGround});  // record 6 spins its shots
    archer->createAttackObject();
    const engine::Retained<BulletObject> knife = bullets()->getBullets()[0];
    // Lets both projectiles get under way, so the pause catches them in mid flight and the knife
    // partly turned.
    for (int i = 0; i < 6; ++i)
        frame();
    // Noted immediately before the pause. The checks afterwards compare exactly, since a frozen
    // action may not advance by even one step.
    const engine::Point shellAt = shell->position();
    const float turn = knife->rotation();
    engine::Renderer renderer;  // a picture of both in flight, to look at
    const std::string dir = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
    // Rendering does not create the folder, so it is made first; an existing one is no error.
    std::filesystem::create_directories(dir);
    testsupport::drawAndRead(renderer, *engine::SceneRunner::instance().runningScene())
        .savePng(dir + "shots_in_flight.png");

    // The pause state is run directly, without the pop-up. The 120 frames that follow would move
    // the shell on if its action were still running.
    GameStatePause::instance()->executeTime(battle, kFrame);
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(shell->position(), shellAt);
    EXPECT_EQ(knife->rotation(), turn);
    EXPECT_EQ(heroHealth(0), before);

    GameStatePause::instance()->exit(battle);
    // The landing after exit() shows that the flight was held and then continued, not cancelled by
    // the pause.
    EXPECT_TRUE(runUntil([&] { return shell->parent() == nullptr; }, 1.0f));
    EXPECT_LT(heroHealth(0), before);
}

TEST_F(ShotsBattleTest, BossStrikesWithTheMeleeVolume) {
    buildBattle({0});
    const EnemyModel model = record(3);
    EnemyBoss* boss = place<EnemyBoss>(model, {800.0f, kGround}, false);
    const engine::Retained<AttackObject> blow(boss->createAttackObject());
    ASSERT_TRUE(blow);
    EXPECT_EQ(blow->getAttackObject(), boss);
    EXPECT_FALSE(blow->getIsHitDown());
    const auto reach = static_cast<float>(model.attackDistance);
    // Facing left, the volume ends at the boss's own x: it spans from 800 - reach to 800, starts
    // at the ground and is 100 high.
    EXPECT_EQ(blow->getAttRange(), (engine::Rect{800.0f - reach, kGround, reach, 100.0f}));
}

// Needs no battle, so it is a plain test that opens the weapon store directly from the resource
// folder.
TEST(WeaponStore, HoldsThirtyKindsAndRefusesIndicesOutsideThem) {
    EXPECT_EQ(WeaponBLL::getModelSize(), 30);
    const engine::Retained<WeaponBLL> store(
        WeaponBLL::create(std::string(QUARRION_RES_DIR) + "/data/data.db"));
    ASSERT_TRUE(store && store->isLoaded());
    // The counter is shared by the whole process, so only its increase is compared.
    const int asserts = engine::assertionCount();
    for (int index : {0, 29}) {
        ASSERT_NE(store->getWeapon(index), nullptr);
        // Ids count from 1, so indices 0 and 29 must give ids 1 and 30; the pair covers both ends
        // of the store.
        EXPECT_EQ(store->getWeapon(index)->id, index + 1);
    }
    for (int index : {-1, 30, 1000})
        EXPECT_EQ(store->getWeapon(index), nullptr) << index;
    // Each of the three refused indices raises one assertion, and the two valid lookups before
    // them raise none.
    EXPECT_EQ(engine::assertionCount() - asserts, 3);
    engine::ReleasePool::instance().drain();  // the store's creation reference (no frame runs here)
}

}  // namespace

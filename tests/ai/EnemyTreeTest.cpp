// The enemy tree over a real enemy and hero: which branch runs in which situation, and the frame in which it
// changes.
#include <cmath>
#include <string>

#include "Classes/AI/EnemyAI.h"
#include "Classes/AI/YvBevTreeNode.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameStateProviders.h"
#include "actors/ActorWorld.h"

namespace {

using engine::Point;

class EnemyTreeTest : public ActorWorld {
  protected:
    // One battle frame for the enemy: its tree, then the armatures and actions.
    static void step(EnemyBase* enemy) {
        enemy->update(kFrame);
        frame();
    }
    // Steps until the running leaf is `leaf`; true when it came within `seconds`.
    static bool stepUntilLeaf(EnemyBase* enemy, const std::string& leaf, float seconds) {
        // Steps before it looks, so a leaf that is already running is reported after one more
        // frame.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            step(enemy);
            if (enemy->runningLeafName() == leaf)
                return true;
        }
        return false;
    }
    // Registers the hero with GameBLL as well; merely placing one in the scene would skip that
    // part.
    HeroBase* heroAt(float x) {
        HeroBase* hero = makeHero(0, {x, 128.0f});
        GameBLL::instance()->addHero(hero);
        return hero;
    }
};

TEST_F(EnemyTreeTest, TreeHasTheBranchesInPriorityOrder) {
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
    const YvBevTreeNode* root = enemy->getAI()->getRoot();
    ASSERT_EQ(root->childCount(), 2u);
    EXPECT_STREQ(root->getDebugName(), "根节点");
    // With branch -1 the names are read directly below the root's child; otherwise one level
    // deeper, below that child's own child.
    const struct {
        int passiveOrActive, branch;
        std::string names;
    } expected[] = {
        {0, -1, "被打(叶子)"},
        {1, 0, "待机 离开英雄 待机"},
        {1, 1, "面对攻击者 前待 攻击 后待机"},
        {1, 2, "追逐英雄 追逐待机"},
    };
    for (const auto& e : expected) {
        const YvBevTreeNode* node = root->childAt(e.passiveOrActive);
        if (e.branch >= 0)
            node = node->childAt(e.branch);
        std::string names;
        for (unsigned i = 0; i < node->childCount(); ++i) {
            if (i > 0)
                names += ' ';
            // Joining the names checks the number of leaves and their order in one comparison.
            names += node->childAt(static_cast<int>(i))->getDebugName();
        }
        EXPECT_EQ(names, e.names);
    }
    EXPECT_STREQ(root->childAt(1)->childAt(0)->getDebugName(), "最小攻击还小");
}

// The enemy stands at 500: a hero at 1200 is 700 away and out of reach, one at 560 is 60 away and
// within it, also inside a fire distance of 300.
TEST_F(EnemyTreeTest, BranchBySituation) {
    const struct {
        const char* what;
        float heroX;  // < 0: no hero
        int fireDistance;
        const char* leaf;  // running after a few frames
    } cases[] = {
        {"hero far away: chase", 1200.0f, 0, "追逐英雄"},
        {"hero within reach: wait, then strike", 560.0f, 0, "前待"},
        {"hero inside the fire distance: pause, then back away", 560.0f, 300, "待机"},
        {"fire distance 0 never backs away", 560.0f, 0, "前待"},
        {"no hero: chase own position, then idle", -1.0f, 0, "追逐待机"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before heroAt, which registers its hero with the current instance; the last
        // case needs a battle without the heroes of the earlier ones.
        GameBLL::destory();
        if (c.heroX >= 0.0f)
            heroAt(c.heroX);
        EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
        // Written into the enemy's own input record after it is made, so the test decides the
        // distance and not the enemy's data.
        enemy->readBevNodeInputData()->fireDistance = c.fireDistance;
        EXPECT_TRUE(stepUntilLeaf(enemy, c.leaf, 0.2f)) << "running: " << enemy->runningLeafName();
        enemy->removeFromParent();
    }
}

TEST_F(EnemyTreeTest, ShooterBacksAwayUntilOutsideItsFireDistance) {
    heroAt(560.0f);
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
    enemy->readBevNodeInputData()->fireDistance = 200;
    ASSERT_TRUE(stepUntilLeaf(enemy, "离开英雄", 2.0f));
    // The condition ticks the tree itself, so the enemy keeps backing away while runUntil waits.
    ASSERT_TRUE(runUntil(
        [&] {
            enemy->update(kFrame);
            return enemy->runningLeafName() != std::string("离开英雄");
        },
        10.0f));
    // The border lies at 560 - 200 = 360; 5 units either way leave room for the last step.
    EXPECT_LT(enemy->position().x, 560.0f - 200.0f + 5.0f);
    EXPECT_GE(enemy->position().x, 560.0f - 200.0f - 5.0f) << "no farther than it had to";
}

TEST_F(EnemyTreeTest, ChasingEnemyStrikesTheHeroItReaches) {
    HeroBase* hero = heroAt(900.0f);
    hero->idleAnimate();
    const int full = hero->getHeroModel()->health;
    EnemyBase* enemy = makeEnemy(0, 1, {300.0f, 128.0f});
    ASSERT_TRUE(runUntil(
        [&] {
            enemy->update(kFrame);
            return hero->getHeroModel()->health < full;
        },
        20.0f));
    // The blow must land from close by, and the enemy must have left its start at 300, 600 units
    // from the hero.
    EXPECT_LT(std::fabs(enemy->position().x - 900.0f), 120.0f);
    EXPECT_GT(enemy->position().x, 300.0f);
}

TEST_F(EnemyTreeTest, TargetLeavingDuringTheWaitIsChasedInTheSameFrame) {
    HeroBase* hero = heroAt(560.0f);
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
    ASSERT_TRUE(stepUntilLeaf(enemy, "前待", 1.0f));
    const nlohmann::json dumped = GameStateProviders::battle()["enemies"][0];
    EXPECT_EQ(dumped["kind"], 0);
    EXPECT_EQ(dumped["index"], 0);
    EXPECT_EQ(dumped["leaf"], "前待") << "the battle dump names the running leaf";
    // The target jumps from 60 to 700 units away. One update follows without a frame, so the
    // switch has to happen within that tick.
    hero->setPosition(1200.0f, 128.0f);
    enemy->update(kFrame);
    EXPECT_STREQ(enemy->runningLeafName(), "追逐英雄");

    // And back within reach while chasing: the attack branch takes over at once.
    ASSERT_TRUE(runUntil(
        [&] {
            enemy->update(kFrame);
            return enemy->getBodyState() == GameEnum::Run;
        },
        1.0f));
    // The first update leaves the chase for the attack branch, whose first leaf turns the enemy to
    // its target; the second update reaches the wait that follows.
    hero->setPosition(enemy->position().x + 40.0f, 128.0f);
    enemy->update(kFrame);
    EXPECT_STRNE(enemy->runningLeafName(), "追逐英雄");
    enemy->update(kFrame);
    EXPECT_STREQ(enemy->runningLeafName(), "前待");
}

TEST_F(EnemyTreeTest, SecondHitWhileHurtKnocksBackOnlyOnce) {
    heroAt(400.0f);  // target on the left: pushed to the right
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
    // Makes a new blow for each hit, with a push of 30.
    auto hit = [&] {
        AttackObject* blow = AttackObject::create();
        blow->setRepelPower(30.0f);
        enemy->beAttack(blow);
    };
    hit();
    ASSERT_EQ(enemy->getBodyState(), GameEnum::Hurt);
    step(enemy);
    EXPECT_STREQ(enemy->runningLeafName(), "被打(叶子)");
    for (int i = 0; i < 4; ++i)
        step(enemy);
    EXPECT_NEAR(enemy->position().x, 530.0f, 0.01f);
    ASSERT_EQ(enemy->getBodyState(), GameEnum::Hurt);
    hit();
    // Had the second hit entered the leaf again, the enemy would be pushed on from 530 to 560.
    for (int i = 0; i < 4; ++i)
        step(enemy);
    EXPECT_NEAR(enemy->position().x, 530.0f, 0.01f) << "the being-hit leaf is entered once per reeling";
    ASSERT_TRUE(runUntil(
        [&] {
            enemy->update(kFrame);
            return enemy->getBodyState() != GameEnum::Hurt;
        },
        3.0f));
    EXPECT_STRNE(enemy->runningLeafName(), "被打(叶子)");
}

}  // namespace

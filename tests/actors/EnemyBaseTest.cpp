// An enemy's own side of a fight: loading, striking, reeling, damage, death and removal.
#include <cstring>
#include <set>
#include <string>

#include "ActorWorld.h"
#include "Classes/AI/EnemyAI.h"
#include "Classes/AI/YvBevTreeNode.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "EditableEnemy.h"
#include "RecordingGameLayer.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Point;

// Routes the battle's screen effects to a RecordingGameLayer, so that the tests can read shakes
// and damage numbers from its lists instead of looking at the screen.
class EnemyBaseTest : public ActorWorld {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the layer is hung into the scene it provides.
        ActorWorld::SetUp();
        layer_ = RecordingGameLayer::create();
        scene_->addChild(layer_);
        GameBLL::instance()->setGameLayer(layer_);
    }
    // A hero's blow of `attack` points.
    static AttackObject* blow(int attack, bool hitDown = false, float repel = 0.0f) {
        // No attacker is set, only the values of the blow itself. A blow of 0 points costs no hit
        // points, so tests can provoke a reaction many times without killing the enemy.
        AttackObject* hit = AttackObject::create();
        hit->setAttack(attack);
        hit->setIsHitDown(hitDown);
        hit->setRepelPower(repel);
        return hit;
    }
    // An enemy of record `index` whose action file lacks the movement `field`.
    EditableEnemy* without(int index, char (ActionFileModel::*field)[128], Point at = {500.0f, 128.0f}) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        // A copy of the record, so the level set here does not alter the one held by the
        // EnemyModelBLL.
        EnemyModel record = *enemies->getEnemy(index);
        record.level = 1;
        EditableEnemy* enemy = EditableEnemy::create();
        enemy->loadData(&record);
        // Has to follow loadData(): the action file is filled by the loading, and an edit made
        // before it would be lost.
        enemy->dropMovement(field);
        enemy->puton(at);
        scene_->addChild(enemy);
        GameBLL::instance()->addEnemy(enemy);
        return enemy;
    }
    static std::string playing(const EnemyBase* enemy) {
        return enemy->getArmature()->animation().currentMovementName();
    }
    static bool inBattle(const EnemyBase* enemy) {
        // Compares addresses and never looks into `enemy`, so the question can still be asked
        // after the battle has let go of it.
        for (const auto& e : GameBLL::instance()->getEnemies())
            if (e.get() == enemy)
                return true;
        return false;
    }

    RecordingGameLayer* layer_ = nullptr;
};

TEST_F(EnemyBaseTest, LoadsItsBarShadowTreeAndAFigureOfItsOwn) {
    EnemyBase* a = makeEnemy(0, 1, {300.0f, 128.0f});
    EnemyBase* b = makeEnemy(0, 1, {600.0f, 128.0f});
    for (EnemyBase* enemy : {a, b}) {
        ASSERT_NE(enemy->getArmature(), nullptr);
        EXPECT_NE(enemy->getHealthBar(), nullptr);
        EXPECT_NE(enemy->getShadow(), nullptr);
        EXPECT_TRUE(enemy->getAI()->hasTree());
        const float speed = enemy->getArmature()->animation().speedScale();
        EXPECT_GE(speed, 1.0f);
        EXPECT_LT(speed, 2.0f);
        // The reach is the record's distance less a random 20 to 49 points. For the record's 120
        // that leaves more than 70 and at most 100.
        const int reach = enemy->readBevNodeInputData()->attackDistance;  // record: 120
        EXPECT_GT(reach, 120 - 50);
        EXPECT_LE(reach, 120 - 20);
        EXPECT_EQ(enemy->getRecordIndex(), 0);
    }
    // Two enemies of one record must not move in step. The inequality rests on the seeded random
    // sequence, so a change in the number or order of draws made while loading can make the values
    // meet and call for another seed.
    EXPECT_NE(a->getArmature()->animation().speedScale(), b->getArmature()->animation().speedScale());
    EXPECT_NE(a->readBevNodeInputData()->attackDistance, b->readBevNodeInputData()->attackDistance)
        << "(seeded: these two draws differ)";

    // The body box stands on the feet, 62 wide and as tall as the bar offset (record: {0,150}).
    const YvOBB* box = a->getOBB();
    // Vertex 0 is the corner with the lowest x and y: 300 - 31 = 269 at the height of the feet.
    // Vertex 2 lies diagonally opposite, at 300 + 31 = 331 and 128 + 150 = 278.
    EXPECT_FLOAT_EQ(box->getVertex(0).x, 269.0f);
    EXPECT_FLOAT_EQ(box->getVertex(0).y, 128.0f);
    EXPECT_FLOAT_EQ(box->getVertex(2).x, 331.0f);
    EXPECT_FLOAT_EQ(box->getVertex(2).y, 278.0f);

    // Marked qualities carry a sign on the shadow; plain ones none.
    EXPECT_EQ(a->getShadow()->childCount(), 0u);                                  // quality 0
    EXPECT_EQ(makeEnemy(7, 1, {900.0f, 128.0f})->getShadow()->childCount(), 1u);  // quality 1
}

TEST_F(EnemyBaseTest, BlowCoversItsAttackDistanceOnTheSideItFacesAndReachesTheHero) {
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});  // record attack distance 120
    enemy->setFacing({-1.0f, 0.0f});
    engine::Retained<AttackObject> left(enemy->createAttackObject());
    // Facing left, the range ends at the enemy: it starts at 500 - 120 = 380 and is 120 wide.
    // Facing right it starts at 500 instead. The full record distance counts here, not the
    // shortened one that the behaviour tree is given.
    EXPECT_EQ(left->getAttRange(), (engine::Rect{380.0f, 128.0f, 120.0f, 100.0f}));
    EXPECT_EQ(left->getAttackObject(), enemy);
    EXPECT_FALSE(left->getIsHitDown());
    enemy->setFacing({1.0f, 0.0f});
    engine::Retained<AttackObject> right(enemy->createAttackObject());
    EXPECT_EQ(right->getAttRange(), (engine::Rect{500.0f, 128.0f, 120.0f, 100.0f}));

    // The hit event of the attack movement strikes a hero standing in that range; the knock-down event
    // floors it.
    HeroBase* hero = makeHero(0, {560.0f, 128.0f});
    GameBLL::instance()->addHero(hero);
    hero->idleAnimate();
    const int full = hero->getHeroModel()->health;
    // The event is sent by hand with the name from the action file, so the test need not play the
    // attack up to its hit frame. The hero at 560 stands inside the range from 500 to 620.
    enemy->frameEvent(nullptr, enemy->getActionFileMode()->hitEvent, 0, 0);
    EXPECT_LT(hero->getHeroModel()->health, full);
    EXPECT_EQ(hero->getBodyState(), GameEnum::Hurt);
    // A hero ignores blows while it is hurt, so the knock-down would have no effect before the
    // first reaction has ended.
    ASSERT_TRUE(runUntil([&] { return hero->getBodyState() == GameEnum::None; }, 3.0f));
    hero->idleAnimate();
    enemy->frameEvent(nullptr, enemy->getActionFileMode()->hitDownEvent, 0, 0);
    EXPECT_EQ(hero->getBodyState(), GameEnum::KnockedDown);
}

// Reaction and damage are separate matters: a boss in mid-attack or an enemy already on the ground
// keeps its state and movement, yet still loses hit points, takes the knock-back value and shakes
// the screen.
TEST_F(EnemyBaseTest, HitReactionByStateKindAndFlag) {
    const struct {
        const char* what;
        int index;  // 3 is a boss
        GameEnum::BodyState before;
        const char* movementBefore;
        bool hitDown;
        GameEnum::BodyState after;
        // Null where a plain enemy may play either of its two hurt movements. The boss has a fixed
        // expectation, since it reels in the first way only.
        const char* movementAfter;
    } cases[] = {
        {"idle enemy reels", 0, GameEnum::Idle, "idle", false, GameEnum::Hurt, nullptr},
        {"idle enemy floored", 0, GameEnum::Idle, "idle", true, GameEnum::KnockedDown, "knockdown"},
        {"knocked-down enemy stays down", 0, GameEnum::KnockedDown, "knockdown", false, GameEnum::KnockedDown,
         "knockdown"},
        {"attacking enemy reels", 0, GameEnum::Attack, "attack_1", false, GameEnum::Hurt, nullptr},
        {"attacking boss keeps swinging", 3, GameEnum::Attack, "attack_1", false, GameEnum::Attack,
         "attack_1"},
        {"attacking boss is not floored either", 3, GameEnum::Attack, "attack_1", true, GameEnum::Attack,
         "attack_1"},
        {"idle boss flinches", 3, GameEnum::Idle, "idle", false, GameEnum::Hurt, "hurt_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* enemy = makeEnemy(c.index, 1, {500.0f, 128.0f});
        enemy->changeState(c.before, c.movementBefore);
        const int health = enemy->getEnemyModel()->health;
        // The layer lives through all the cases, so its list is emptied to leave just the shake of
        // the coming hit.
        layer_->shakes.clear();
        enemy->beAttack(blow(30, c.hitDown, 12.0f));
        ASSERT_EQ(layer_->shakes.size(), 1u) << "every hit shakes the screen";
        EXPECT_FLOAT_EQ(layer_->shakes[0].seconds, 0.3f);
        EXPECT_FLOAT_EQ(layer_->shakes[0].x, 8.0f);
        EXPECT_FLOAT_EQ(layer_->shakes[0].y, 8.0f);
        EXPECT_EQ(enemy->getBodyState(), c.after);
        if (c.movementAfter)
            EXPECT_EQ(playing(enemy), c.movementAfter);
        else
            EXPECT_TRUE(playing(enemy) == "hurt_1" || playing(enemy) == "hurt_2") << playing(enemy);
        EXPECT_LT(enemy->getEnemyModel()->health, health) << "the hit costs hit points whatever the reaction";
        EXPECT_FLOAT_EQ(enemy->getKnockBack(), 12.0f);
        GameBLL::instance()->removeEnemy(enemy);
    }
}

// The choice between the hurt movements is random for quality 0. With an even chance, 100 hits
// give 50 on average with a standard deviation of 5, so 35 to 65 allows three deviations either
// way. The other qualities must not play hurt_2 even once.
TEST_F(EnemyBaseTest, OnlyPlainEnemiesReelTheSecondWayAboutHalfTheTime) {
    const struct {
        const char* what;
        int index;
        int low, high;  // of 100 hits playing hurt_2
    } cases[] = {
        {"quality 0", 0, 35, 65},
        {"quality 1", 7, 0, 0},
        {"quality 2 boss", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* enemy = makeEnemy(c.index, 1, {500.0f, 128.0f});
        int second = 0;
        for (int i = 0; i < 100; ++i) {
            // Unlike a hero, an enemy that is already reeling reacts again, so the movement is
            // chosen anew at each hit. If hits were ignored during the hurt, the count could only
            // be 0 or 100.
            enemy->beAttack(blow(0));
            second += playing(enemy) == "hurt_2";
        }
        EXPECT_GE(second, c.low);
        EXPECT_LE(second, c.high);
        GameBLL::instance()->removeEnemy(enemy);
        frame();  // the hit effects go with the enemy
    }
}

// An even draw would pick the second movement at least once in twenty hits with near certainty, so
// a missing fallback would show up here. The state must end as well: it waits for the end of a
// movement that really plays.
TEST_F(EnemyBaseTest, WithoutASecondHurtMovementTheFirstPlays) {
    EditableEnemy* enemy = without(0, &ActionFileModel::hurtMove2);
    for (int i = 0; i < 20; ++i) {
        enemy->idleAnimate();
        enemy->beAttack(blow(0));
        ASSERT_EQ(enemy->getBodyState(), GameEnum::Hurt);
        ASSERT_EQ(playing(enemy), "hurt_1");
    }
    ASSERT_TRUE(runUntil([&] { return enemy->getBodyState() == GameEnum::None; }, 3.0f)) << "the hurt ends";
}

// The base is cut to a whole number, 52.5 to 52 and 102.5 to 102, and a random spread of up to a
// tenth is laid over it. Defences of -20 and -30 must give the same 102 as a defence of 0.
TEST_F(EnemyBaseTest, DamageFollowsTheDefenceFormulaAndNegativeDefenceCountsAsNone) {
    const struct {
        int attack, defence, base;
    } cases[] = {
        {100, 20, 52},    // c = 1: 100 × 0.5 + 2.5
        {100, 0, 102},    // 100 + 2.5
        {100, -20, 102},  // would divide by zero
        {100, -30, 102},  // would heal: 100 × (1 − 3) + 2.5
        {0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defence);
        EXPECT_EQ(HeroBase::baseDamage(c.attack, c.defence), c.base);
        EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
        enemy->getEnemyModel()->defence = c.defence;
        // Far above the largest possible loss of 102 + 10 = 112, so no case ends in death, which
        // would suppress the damage number. It also makes one percent equal to ten hit points.
        enemy->getEnemyModel()->health = enemy->getEnemyModel()->maxHealth = 1000;
        layer_->damages.clear();
        enemy->subBlood(c.attack);
        const int lost = 1000 - enemy->getEnemyModel()->health;
        // The tenth is a whole-number division: 52 / 10 = 5 allows 47 to 57, 102 / 10 = 10 allows
        // 92 to 112, and a base of 0 allows nothing but 0.
        EXPECT_GE(lost, c.base - c.base / 10);
        EXPECT_LE(lost, c.base + c.base / 10);
        ASSERT_EQ(layer_->damages.size(), 1u);
        EXPECT_EQ(layer_->damages[0], lost);
        EXPECT_FLOAT_EQ(enemy->getHpPercent(), (1000.0f - static_cast<float>(lost)) / 10.0f);
        GameBLL::instance()->removeEnemy(enemy);
    }
}

TEST_F(EnemyBaseTest, KillingBlowShowsNoNumberAndTheEnemyLeavesWhenItsDeathMovementEnds) {
    HeroBase* hero = makeHero(0, {200.0f, 128.0f});
    GameBLL::instance()->addHero(hero);
    const int exp = hero->getHeroModel()->experience;
    EnemyBase* enemy = makeEnemy(0, 1, {500.0f, 128.0f});
    enemy->getEnemyModel()->health = 1;
    enemy->beAttack(blow(50));
    EXPECT_EQ(enemy->getBodyState(), GameEnum::Dead);
    EXPECT_TRUE(layer_->damages.empty()) << "no number for the killing blow";
    EXPECT_FALSE(enemy->getHealthBar()->isVisible());
    // Tested for a change and not for a gain, because a level-up sets the experience back to 0.
    EXPECT_NE(hero->getHeroModel()->experience, exp) << "the battle paid its experience";
    EXPECT_EQ(playing(enemy), "die");

    // Further hits and damage change nothing.
    const int left = enemy->getEnemyModel()->health;
    enemy->beAttack(blow(50));
    enemy->subBlood(50);
    EXPECT_EQ(enemy->getEnemyModel()->health, left);
    EXPECT_TRUE(inBattle(enemy));
    ASSERT_TRUE(runUntil([&] { return !inBattle(enemy); }, 5.0f)) << "removed when the death movement ends";
}

// Removal normally waits for the end of the death movement. Without one that end never comes, so
// the enemy's own update has to take it out of the battle.
TEST_F(EnemyBaseTest, EnemyWithoutADeathMovementLeavesAtItsNextUpdate) {
    EditableEnemy* enemy = without(0, &ActionFileModel::dieMove);
    // The battle gives up its reference on removal, while the test still calls the enemy
    // afterwards. This reference keeps it alive until the end.
    engine::Retained<EnemyBase> keep(enemy);
    enemy->getEnemyModel()->health = 1;
    enemy->beAttack(blow(50));
    EXPECT_EQ(enemy->getBodyState(), GameEnum::Dead);
    EXPECT_TRUE(inBattle(enemy));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(inBattle(enemy)) << "frames alone remove nothing: no death movement will end";
    enemy->update(kFrame);
    EXPECT_FALSE(inBattle(enemy));
    enemy->update(kFrame);  // once only
}

TEST_F(EnemyBaseTest, RecordTextsEndWithinTheirWidth) {
    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    EnemyModel record = *enemies->getEnemy(0);
    record.level = 1;
    // All six texts are filled to the last byte of their 128. The enemy's copy must keep 127
    // characters and end in a zero; without that, the strlen() below would run on into the
    // following fields.
    for (char* text : {record.healthBarPosition, record.chaseTime, record.idleAfterAttack,
                       record.idleBeforeAttack, record.bulletPicture, record.explosionEffect})
        std::memset(text, '7', 128);  // no terminating zero in the field
    engine::Retained<EnemyBase> enemy(EnemyBase::create());
    enemy->loadData(&record);
    const EnemyModel* copy = enemy->getEnemyModel();
    for (const char* text : {copy->healthBarPosition, copy->chaseTime, copy->idleAfterAttack,
                             copy->idleBeforeAttack, copy->bulletPicture, copy->explosionEffect})
        EXPECT_EQ(std::strlen(text), 127u);
}

}  // namespace

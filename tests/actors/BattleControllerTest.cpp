// What the battle controller, the effects and the hero's speed ramp already do for the actors.
#include <algorithm>
#include <new>
#include <vector>

#include "ActorWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/UI/GameLayer.h"
#include "engine/armature/Armature.h"

namespace {

using engine::Point;
using engine::Retained;

// An enemy that keeps the hit volumes it is given.
class StruckEnemy : public EnemyBase {
  public:
    // The class needs its own create, because the inherited one would build a plain EnemyBase that
    // records nothing.
    static StruckEnemy* create() {
        auto* enemy = new (std::nothrow) StruckEnemy();
        if (enemy)
            enemy->releaseLater();
        return enemy;
    }
    // The base version is not called, so a blow is only recorded and the enemy can take the next
    // one unchanged. Retained keeps the copies valid until the test inspects them.
    void beAttack(AttackObject* attack) override { hits.emplace_back(attack); }
    std::vector<Retained<AttackObject>> hits;
};

class BattleControllerTest : public ActorWorld {
  protected:
    // Follows makeEnemy from the fixture but builds the recording type. The record is copied so
    // that setting the level does not alter the one in the store.
    StruckEnemy* struck(float x) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        EnemyModel record = *enemies->getEnemy(0);
        record.level = 1;
        StruckEnemy* enemy = StruckEnemy::create();
        enemy->loadData(&record);
        enemy->puton({x, 128.0f});
        scene_->addChild(enemy);
        GameBLL::instance()->addEnemy(enemy);
        return enemy;
    }
};

TEST_F(BattleControllerTest, HeroBlowGivesEveryLivingEnemyItTouchesItsOwnCopy) {
    HeroBase* hero = makeHero(0, {300.0f, 128.0f});
    GameBLL* battle = GameBLL::instance();
    battle->addHero(hero);
    // Only hits by the main hero raise the combo, so this call is what makes the count below
    // possible.
    battle->setMainHero(hero);
    StruckEnemy* inside = struck(360.0f);
    // At x = 380 this enemy stands within the blow's 320 to 420, so its Dead state alone must
    // spare it. The one at 700 is living but out of reach.
    StruckEnemy* dead = struck(380.0f);
    dead->setBodyState(GameEnum::Dead);
    StruckEnemy* outside = struck(700.0f);

    AttackObject* blow = AttackObject::create();
    blow->setAttackObject(hero);
    blow->setAttRange({320.0f, 128.0f, 100.0f, 100.0f});
    blow->setAttack(40);
    blow->setRepelPower(6.0f);
    blow->setIsHitDown(true);
    hero->attackEvent(blow);
    // Fatal, because hits[0] is read next.
    ASSERT_EQ(inside->hits.size(), 1u);
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_TRUE(outside->hits.empty());
    AttackObject* copy = inside->hits[0].get();
    EXPECT_NE(copy, blow);
    EXPECT_EQ(copy->getAttackObject(), hero);
    EXPECT_EQ(copy->getAttack(), 40);
    EXPECT_FLOAT_EQ(copy->getRepelPower(), 6.0f);
    EXPECT_TRUE(copy->getIsHitDown());
    EXPECT_EQ(battle->getComboCount(), 1) << "the main hero's hit counts for the combo";

    // The companion's hits do not count.
    HeroBase* companion = makeHero(1, {300.0f, 128.0f});
    battle->addHero(companion);
    // A clone, so changing the attacker leaves the first blow with the main hero. The enemy is
    // struck again because this is a separate volume, while the combo count stays where it was.
    AttackObject* second = blow->clone();
    second->setAttackObject(companion);
    companion->attackEvent(second);
    EXPECT_EQ(inside->hits.size(), 2u);
    EXPECT_EQ(battle->getComboCount(), 1);
}

TEST_F(BattleControllerTest, EnemyBlowReachesHeroesStrictlyInsideItsWidth) {
    struct Case {
        float heroX;
        bool struck;
    };
    // The blow spans x from 400 to 500 and both edges are excluded: 401 is hit, 400 and 500 are
    // not.
    const Case cases[] = {{450.0f, true}, {400.0f, false}, {500.0f, false}, {401.0f, true}, {600.0f, false}};
    EnemyBase* enemy = makeEnemy(0, 1, {2000.0f, 128.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        HeroBase* hero = makeHero(0, {c.heroX, 128.0f});
        hero->idleAnimate();
        GameBLL::instance()->addHero(hero);
        // The health is read before the blow, so a hit shows as any loss, whatever the damage
        // formula yields.
        const int full = hero->getHeroModel()->health;
        AttackObject* blow = AttackObject::create();
        blow->setAttackObject(enemy);
        // The volume covers y from 0 to 10 while the hero stands at 128, so the hits depend on x
        // alone.
        blow->setAttRange({400.0f, 0.0f, 100.0f, 10.0f});  // height and depth are not looked at
        GameBLL::instance()->attackForEnemy(blow);
        EXPECT_EQ(hero->getHeroModel()->health < full, c.struck);
        GameBLL::instance()->removeHero(hero);  // two heroes or more: taken out of the battle
        GameBLL::destory();
    }
}

TEST_F(BattleControllerTest, EffectsRemoveThemselvesAfterOnePassUnlessToldToStay) {
    engine::Node* owner = engine::Node::create();
    scene_->addChild(owner);
    EffectBLL* effects = EffectBLL::getInstance();
    // The last argument asks for removal after one pass, and it has to work even for a movement
    // that would otherwise repeat.
    engine::Armature* looping = effects->addEffect(owner, "effect_9", {0, 0}, true);  // a looping movement
    engine::Armature* staying = effects->addEffect(owner, "effect_4", {10, 20}, false);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(staying, nullptr);
    EXPECT_EQ(staying->zOrder(), 10000000);
    EXPECT_EQ(staying->position(), (Point{10.0f, 20.0f}));
    // Waits until one of the two effects has gone. The fatal count check after it protects the
    // access to children()[0].
    runUntil([&] { return owner->childCount() == 1; }, 3.0f);
    ASSERT_EQ(owner->childCount(), 1u) << "the looping effect went at the end of its first pass";
    EXPECT_EQ(owner->children()[0], staying);
    // The condition is never true, so this simply lets 1.5 s pass in which the staying effect
    // could wrongly disappear.
    runUntil([] { return false; }, 1.5f);
    EXPECT_EQ(owner->childCount(), 1u) << "the other stays with its parent";
}

TEST_F(BattleControllerTest, HeroSpeedRampSlowsTheArmatureAndBringsItBack) {
    HeroBase* hero = makeHero(3);
    hero->idleAnimate();
    hero->animateSpeed(0.0f);
    // Starts at normal speed, so the minimum falls only if the ramp really slows the armature.
    float slowest = 1.0f;
    runUntil(
        [&] {
            // Sampled before every frame. The condition always returns false, so the full 1.1 s
            // runs and the ramp has time to return to 1.
            slowest = std::min(slowest, hero->getArmature()->animation().speedScale());
            return false;
        },
        1.1f);
    EXPECT_LT(slowest, 0.5f);
    EXPECT_FLOAT_EQ(hero->getArmature()->animation().speedScale(), 1.0f);
    // The ramp runs as an action on the armature and must be gone once the speed is back.
    EXPECT_EQ(hero->getArmature()->runningActionCount(), 0u);
}

TEST_F(BattleControllerTest, SlowMotionIsTheSchedulersTimeScale) {
    GameBLL* battle = GameBLL::instance();
    // Unlike the hero's ramp, this acts at once, with no frame needed before the check, and it
    // slows everything the scheduler drives. The test sets the scale back to 1 itself.
    battle->animateSpeed(0.4f);
    EXPECT_FLOAT_EQ(engine::Scheduler::instance().timeScale(), 0.4f);
    battle->animateSpeed(1.0f);
    EXPECT_FLOAT_EQ(engine::Scheduler::instance().timeScale(), 1.0f);
}

}  // namespace

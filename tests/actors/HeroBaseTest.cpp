/*
 * Follows a hero through loading, hits, death, healing, skills, target choice and rewards. The
 * battle state lives in the GameBLL singleton, where the tests register heroes and the main hero
 * as needed, while a RecordingGameLayer collects the numbers the battle would show. Most tests
 * call the hero's methods directly and advance frames only where an animation or a tint has to
 * run. Damage takes its strength from the attacking enemy's model, so attacker() and blowBy()
 * together make a blow of known force.
 */
#include <algorithm>
#include <climits>

#include "ActorWorld.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameObject/ActorTint.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/DropObject.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "Classes/GameObject/MovementName.h"
#include "RecordingGameLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"

namespace {

using engine::Point;

class HeroBaseTest : public ActorWorld {
  protected:
    void SetUp() override {
        ActorWorld::SetUp();
        layer_ = RecordingGameLayer::create();
        scene_->addChild(layer_);
        GameBLL::instance()->setGameLayer(layer_);
    }
    // A blow of `enemy` landing on the hero.
    static AttackObject* blowBy(EnemyBase* enemy, bool hitDown = false) {
        AttackObject* attack = AttackObject::create();
        attack->setAttackObject(enemy);
        attack->setIsHitDown(hitDown);
        return attack;
    }
    // An enemy whose record attack is `attack`, away from the heroes.
    EnemyBase* attacker(int attack) {
        // 2000 is far from the heroes' usual place at 400, so the enemy strikes by the test's
        // blows alone and not by standing near.
        EnemyBase* enemy = makeEnemy(0, 1, {2000.0f, 128.0f});
        enemy->getEnemyModel()->attack = attack;
        return enemy;
    }
    RecordingGameLayer* layer_ = nullptr;
};

TEST_F(HeroBaseTest, EveryHeroLoadsItsArmatureBarAndFullHealth) {
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        HeroBase* hero = makeHero(index);
        ASSERT_NE(hero->getArmature(), nullptr);
        EXPECT_EQ(hero->getArmature()->armatureName(), "kelm_hero_" + std::to_string(index + 1));
        const HeroModel* record = hero->getHeroModel();
        EXPECT_GT(record->maxHealth, 0);
        EXPECT_EQ(record->health, record->maxHealth);
        EXPECT_GT(record->power, 0);
        ASSERT_NE(hero->getHealthBar(), nullptr);
        EXPECT_EQ(hero->getHealthBar()->parent(), hero->getArmature());
        EXPECT_EQ(hero->getHealthBar()->zOrder(), 100);
        EXPECT_EQ(hero->getHealthBar()->position(), engine::parsePoint(record->healthBarPosition));
        // The bar is scaled until it is as wide as the record asks, whatever the size of its
        // picture; the tolerance takes up the rounding of that scale.
        EXPECT_NEAR(hero->getHealthBar()->boundingBox().size.width,
                    static_cast<float>(record->healthBarWidth), 0.01f);
        EXPECT_EQ(hero->position(), (Point{400.0f, 128.0f}));
        EXPECT_EQ(hero->getBevOutputData()->position, (Point{400.0f, 128.0f}));
        EXPECT_EQ(hero->getHeading(), (Point{1.0f, 0.0f}));
        EXPECT_DOUBLE_EQ(hero->getMass(), 1.0);
        YvOBB* body = hero->getOBB();
        // The body is 62 wide and 160 high and stands on the hero's position: 400 - 31 = 369 for
        // the low corner, 128 + 160 = 288 for the top.
        EXPECT_FLOAT_EQ(body->getVertex(0).x, 369.0f);
        EXPECT_FLOAT_EQ(body->getVertex(2).y, 288.0f);
    }
}

// A record with an unusable action file must still give a hero that the battle can handle. The
// failure is reported by exactly one assertion, and the calls that would use the armature have to
// cope with its absence.
TEST_F(HeroBaseTest, HeroWithABadActionFileTakesHitsAndDiesWithoutAnArmature) {
    HeroModel record = *HeroModelBLL::create(GameDatabase::path())->getHero(0);
    record.actionFile = 22;
    HeroBase* hero = HeroBase::create();
    scene_->addChild(hero);
    const long before = engine::assertionCount();
    hero->loadData(&record);
    EXPECT_EQ(engine::assertionCount() - before, 1);
    EXPECT_EQ(hero->getArmature(), nullptr);
    ASSERT_NE(hero->getHealthBar(), nullptr);
    EXPECT_EQ(hero->getHealthBar()->parent(), hero) << "the bar stays with the hero";
    hero->setMainHero(true);
    hero->idleAnimate();
    hero->animateSpeed(0.0f);
    hero->onShaderChange(GameEnum::Hit);
    // One hit point left, so a single blow leads into the death path, which has no movement to
    // play here.
    hero->getHeroModel()->health = 1;
    hero->beAttack(blowBy(attacker(100)));
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead);
    for (int i = 0; i < 10; ++i) {
        hero->update(kFrame);
        frame();
    }
}

TEST_F(HeroBaseTest, DamageFormulaWorkedExampleAndItsSpread) {
    EXPECT_EQ(HeroBase::baseDamage(100, 20), 52);
    EXPECT_EQ(HeroBase::baseDamage(100, 0), 102);
    EXPECT_EQ(HeroBase::baseDamage(0, 50), 0);

    HeroBase* hero = makeHero(0);
    hero->getHeroModel()->defence = 20;
    // Large enough that 400 hits of at most 57 points, 22800 in all, cannot kill the hero, since a
    // dead hero takes no more damage.
    hero->getHeroModel()->health = INT_MAX / 2;
    EnemyBase* enemy = attacker(100);
    int low = INT_MAX, high = INT_MIN;
    for (int i = 0; i < 400; ++i) {
        const int before = hero->getHeroModel()->health;
        hero->subBlood(enemy);
        const int damage = before - hero->getHeroModel()->health;
        low = std::min(low, damage);
        high = std::max(high, damage);
    }
    // The base is 52 and the spread a tenth of it in whole numbers, 5, which gives 47 to 57. The
    // two checks after these limits make sure that the spread is really used in both directions
    // and the damage is not a constant 52.
    EXPECT_GE(low, 47);
    EXPECT_LE(high, 57);
    EXPECT_LT(low, 50) << "the spread reaches down";
    EXPECT_GT(high, 54) << "and up";
    EXPECT_EQ(layer_->damages.size(), 400u);
}

// The hurt state protects a hero from further blows, so a group of enemies cannot drain it within
// one reaction. Enemies have no such protection.
TEST_F(HeroBaseTest, HitsWhileHurtOrDeadAreIgnored) {
    HeroBase* hero = makeHero(0);
    EnemyBase* enemy = attacker(100);
    hero->idleAnimate();
    const int full = hero->getHeroModel()->health;
    hero->beAttack(blowBy(enemy));
    EXPECT_EQ(hero->getBodyState(), GameEnum::Hurt);
    EXPECT_EQ(hero->getAnimateState("hurt_1"), GameEnum::Playing);
    const int afterFirst = hero->getHeroModel()->health;
    EXPECT_LT(afterFirst, full);
    hero->beAttack(blowBy(enemy));  // same frame: immune while hurt
    EXPECT_EQ(hero->getHeroModel()->health, afterFirst);

    // The state is set while hit points remain, which shows that the body state decides and not
    // the health. subBlood() is called directly too, because it has to refuse a dead hero on its
    // own.
    hero->setBodyState(GameEnum::Dead);
    hero->beAttack(blowBy(enemy));
    hero->subBlood(enemy);
    EXPECT_EQ(hero->getHeroModel()->health, afterFirst);
    EXPECT_EQ(layer_->damages.size(), 1u);
}

// Attacking, casting and lying on the ground keep their state and movement, even against a
// knock-down blow in the case of the attack. They do not protect from damage, as the hurt state
// does.
TEST_F(HeroBaseTest, HitReactionDependsOnTheBodyState) {
    struct Case {
        const char* what;
        GameEnum::BodyState before;
        const char* playing;  // movement set up first
        bool hitDown;
        GameEnum::BodyState after;
        const char* nowPlaying;
    };
    const Case cases[] = {
        {"idle, normal blow", GameEnum::Idle, "idle", false, GameEnum::Hurt, "hurt_1"},
        {"running, knock-down blow", GameEnum::Run, "run", true, GameEnum::KnockedDown, "knockdown"},
        {"attacking keeps attacking", GameEnum::Attack, "attack_2", true, GameEnum::Attack, "attack_2"},
        {"casting keeps casting", GameEnum::Skill, "skill_1", false, GameEnum::Skill, "skill_1"},
        {"knocked down stays down", GameEnum::KnockedDown, "knockdown", false, GameEnum::KnockedDown,
         "knockdown"},
    };
    EnemyBase* enemy = attacker(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroBase* hero = makeHero(0);
        // Sets state and movement together, so the check after the blow can tell a movement that
        // was kept from one that was started by the hit.
        hero->changeState(c.before, c.playing);
        const int full = hero->getHeroModel()->health;
        hero->beAttack(blowBy(enemy, c.hitDown));
        EXPECT_EQ(hero->getBodyState(), c.after);
        EXPECT_EQ(hero->getArmature()->animation().currentMovementName(), c.nowPlaying);
        EXPECT_LT(hero->getHeroModel()->health, full) << "the hit still costs hit points";
        hero->removeFromParent();
    }
}

TEST_F(HeroBaseTest, DeathAtExactlyZeroShowsNoDamageNumberAndEndsInRemoval) {
    HeroBase* hero = makeHero(1);
    GameBLL::instance()->addHero(hero);
    GameBLL::instance()->setMainHero(hero);
    EnemyBase* enemy = attacker(9);  // 9 × 1.025 = 9.225 against defence 0: exactly 9, no spread
    hero->getHeroModel()->defence = 0;
    // Two equal hits around the limit: 10 - 9 = 1 leaves the hero alive and shows a number, 9 - 9
    // = 0 kills it and shows none. The spread is 9 / 10 = 0 in whole numbers, which makes the
    // damage exact.
    hero->getHeroModel()->health = 10;
    hero->subBlood(enemy);
    EXPECT_EQ(hero->getHeroModel()->health, 1);
    EXPECT_EQ(layer_->damages, std::vector<long>{9});
    hero->getHeroModel()->health = 9;
    hero->subBlood(enemy);
    EXPECT_EQ(hero->getHeroModel()->health, 0);
    EXPECT_EQ(layer_->damages.size(), 1u) << "no number for the killing blow";
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead);
    EXPECT_FLOAT_EQ(hero->getHpPercent(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Scheduler::instance().timeScale(), 0.4f) << "the last hero dies in slow motion";

    ASSERT_TRUE(runUntil([&] { return hero->getAnimateState("die") == GameEnum::Finished; }, 5.0f));
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead) << "stays dead after the death movement";
    EXPECT_FALSE(hero->getArmature()->animation().isPlaying());
    // Differs from a companion, which leaves the battle after its death movement; the next test
    // covers that.
    EXPECT_EQ(GameBLL::instance()->getHeroes().size(), 1u) << "the last hero stays in the list";
    const Point at = hero->position();
    hero->update(kFrame);  // a dead hero does nothing
    EXPECT_EQ(hero->position(), at);
}

TEST_F(HeroBaseTest, CompanionThatDiesIsRemovedFromTheBattle) {
    HeroBase* main = makeHero(0);
    HeroBase* companion = makeHero(2, {600.0f, 128.0f});
    GameBLL::instance()->addHero(main);
    GameBLL::instance()->addHero(companion);
    GameBLL::instance()->setMainHero(main);
    main->setMainHero(true);
    // Without this reference the companion could be freed on removal, and the condition below
    // would read its parent from freed memory. It also gives the count its meaning: 1 is this
    // reference alone, so neither the scene nor the battle holds on to the hero.
    engine::Retained<HeroBase> watched(companion);  // the battle lets go of it at the end
    companion->die();
    ASSERT_TRUE(runUntil([&] { return companion->parent() == nullptr; }, 5.0f));
    EXPECT_EQ(watched->referenceCount(), 1u) << "nothing but this test holds the removed hero";
    EXPECT_EQ(GameBLL::instance()->getHeroes().size(), 1u);
    EXPECT_EQ(GameBLL::instance()->getMainHero(), main);
}

TEST_F(HeroBaseTest, HealingStopsAtTheMaximum) {
    HeroBase* hero = makeHero(3);
    const int max = hero->getHeroModel()->maxHealth;
    hero->getHeroModel()->health = max - 5;
    hero->addHp(20);
    EXPECT_EQ(hero->getHeroModel()->health, max);
    hero->getHeroModel()->health = 10;
    hero->addHp(20);
    EXPECT_EQ(hero->getHeroModel()->health, 30);
    // The layer is told the 20 points asked for both times, although the first healing could add
    // only 5 before it reached the maximum.
    EXPECT_EQ(layer_->heals, (std::vector<int>{20, 20}));
}

TEST_F(HeroBaseTest, HitPointPercentNeverBelowZeroNorNaN) {
    HeroBase* hero = makeHero(0);
    HeroModel* record = hero->getHeroModel();
    // Health below zero must read as 0 percent, not as a negative share. With a maximum of 0 as
    // well, a plain division would be 0 / 0, which is not a number and would spread into the bar.
    // The last case is the ordinary one: 50 of 200 is 25.
    record->health = -50;
    EXPECT_FLOAT_EQ(hero->getHpPercent(), 0.0f);
    record->maxHealth = 0;
    record->health = 0;
    EXPECT_FLOAT_EQ(hero->getHpPercent(), 0.0f);
    record->maxHealth = 200;
    record->health = 50;
    EXPECT_FLOAT_EQ(hero->getHpPercent(), 25.0f);
}

TEST_F(HeroBaseTest, SkillCooldownStartsWithItsMovementAndStopsAtZero) {
    HeroBase* hero = makeHero(0);
    const float length = hero->getSkill(1)->cooldown;
    ASSERT_GT(length, 0.0f);
    hero->getSkill(1)->cooldownLeft = 0.0f;
    // Playing the movement is what starts the cooldown: the second skill movement belongs to skill
    // index 1. Skill 0 has to stay untouched.
    hero->changeState(GameEnum::Skill, hero->getActionFileMode()->skillMove2);
    EXPECT_FLOAT_EQ(hero->getSkill(1)->cooldownLeft, length);
    EXPECT_FLOAT_EQ(hero->getSkill(0)->cooldownLeft, 0.0f);
    hero->update(0.5f);
    EXPECT_FLOAT_EQ(hero->getSkill(1)->cooldownLeft, length - 0.5f);
    // Together with the half second before, this runs more than a second past the end of the
    // cooldown, so a value that went on falling would be negative by now.
    for (float t = 0.0f; t < length + 1.0f; t += 0.25f)
        hero->update(0.25f);
    EXPECT_FLOAT_EQ(hero->getSkill(1)->cooldownLeft, 0.0f);
}

// Walks through the choice of a target step by step by adding enemies to the same battle. The
// hero's own position stands for having no target, so callers always get a usable point.
TEST_F(HeroBaseTest, TargetIsTheNearestLivingEnemyWithinReach) {
    HeroBase* hero = makeHero(1, {1000.0f, 128.0f});
    const float reach = static_cast<float>(hero->getHeroModel()->attackDistance);
    ASSERT_GT(reach, 50.0f);
    GameBLL* battle = GameBLL::instance();
    battle->addHero(hero);

    // No enemies: the hero's own position.
    EXPECT_EQ(hero->readBevNodeInputData()->targetPosition, (Point{1000.0f, 128.0f}));

    // The first enemy is dead and nobody living is within reach: own position.
    EnemyBase* first = makeEnemy(0, 1, {1010.0f, 128.0f});
    // Dead in both state and hit points. It stands just 10 points away, so it would win if the
    // living were not told from the dead.
    first->setBodyState(GameEnum::Dead);
    first->getEnemyModel()->health = 0;
    EnemyBase* far = makeEnemy(1, 1, {1000.0f + reach + 100.0f, 128.0f});
    EXPECT_EQ(hero->readBevNodeInputData()->targetPosition, (Point{1000.0f, 128.0f}));

    // A living enemy within reach is chosen; a nearer living one beats it.
    EnemyBase* near = makeEnemy(2, 1, {1000.0f - reach * 0.5f, 128.0f});
    EXPECT_EQ(hero->readBevNodeInputData()->targetPosition, near->position());
    EnemyBase* nearer = makeEnemy(4, 1, {1000.0f + reach * 0.25f, 128.0f});
    EXPECT_EQ(hero->readBevNodeInputData()->targetPosition, nearer->position());

    // A living first enemy is the starting target however far it is.
    first->setBodyState(GameEnum::Idle);
    first->getEnemyModel()->health = 10;
    first->setPosition(3000.0f, 128.0f);
    EXPECT_EQ(hero->readBevNodeInputData()->targetPosition, nearer->position());
    (void)far;

    BTNodeInputData* input = hero->readBevNodeInputData();
    EXPECT_FALSE(input->isPlayerControlled);
    EXPECT_EQ(input->control, nullptr);
    EXPECT_EQ(input->actor, hero);
    EXPECT_EQ(input->attackDistance, hero->getHeroModel()->attackDistance);
    EXPECT_FLOAT_EQ(input->moveSpeed, hero->getHeroModel()->moveSpeed);

    // The main hero aims at itself and reads the buttons.
    battle->setMainHero(hero);
    hero->setMainHero(true);
    input = hero->readBevNodeInputData();
    EXPECT_TRUE(input->isPlayerControlled);
    // The cast gives the pointer the interface type of `control`, so that both sides name the same
    // base part of the battle object.
    EXPECT_EQ(input->control, static_cast<IUIControl*>(battle));
    // A main hero follows the player's buttons and not a target, so its own position is given,
    // although living enemies are within reach.
    EXPECT_EQ(input->targetPosition, hero->position());
    EXPECT_EQ(input->leaderPosition, hero->position());
}

TEST_F(HeroBaseTest, OutputRecordIsAppliedAndItsEventsConsumed) {
    HeroBase* hero = makeHero(0);
    GameBLL* battle = GameBLL::instance();
    battle->setMainHero(hero);
    hero->setMainHero(true);
    battle->pressButton(3);  // a skill request
    battle->pressButton(6);  // a move button
    // The record is normally filled by the behaviour tree. Here the test writes it by hand: a
    // velocity, a facing and three events, which updateAIOutData() has to work off and remove in
    // one call.
    BTNodeOutputData* out = hero->getBevOutputData();
    out->velocity = {-4.0f, 0.0f};
    out->facing = {-1.0f, 0.0f};
    BaseActionEvent* change = BaseActionEvent::create();
    change->setBaseActionEvent(GameEnum::ChangeState);
    change->setEventBodyState(GameEnum::Attack);
    change->setEventArg(MovementName::create("attack_3"));
    out->events.emplace_back(change);
    BaseActionEvent* flash = BaseActionEvent::create();
    flash->setBaseActionEvent(GameEnum::HitFlash);
    out->events.emplace_back(flash);
    BaseActionEvent* message = BaseActionEvent::create();
    message->setBaseActionEvent(GameEnum::Message);
    out->events.emplace_back(message);

    // Applied directly: a tree tick would answer the pressed buttons with requests of its own.
    hero->readBevNodeInputData();
    hero->updateAIOutData(out);
    hero->updatePosition(kFrame);
    // The events must be gone after one use; any that stayed in the record would be carried out
    // again at the next update.
    EXPECT_TRUE(out->events.empty());
    EXPECT_EQ(hero->getBodyState(), GameEnum::Attack);
    EXPECT_EQ(hero->getAnimateState("attack_3"), GameEnum::Playing);
    EXPECT_FALSE(hero->getFacing());
    EXPECT_EQ(hero->getVelocity(), (Point{-4.0f, 0.0f}));
    // The velocity is a distance for each update and is not multiplied by the time passed: 400 - 4
    // = 396.
    EXPECT_FLOAT_EQ(hero->position().x, 396.0f);
    EXPECT_FALSE(battle->isSkillButtonPress()) << "the hero took the skill request over";
    EXPECT_TRUE(battle->isMoveButtonPress());

    BaseActionEvent* idle = BaseActionEvent::create();
    idle->setBaseActionEvent(GameEnum::BackToIdle);
    out->events.emplace_back(idle);
    hero->updateAIOutData(out);
    EXPECT_EQ(hero->getBodyState(), GameEnum::Idle);
    // Going back to idle also ends the interrupted attack in the hero's own record, so nothing
    // goes on waiting for a movement that no longer plays.
    EXPECT_EQ(hero->getAnimateState("attack_3"), GameEnum::Finished);
}

TEST_F(HeroBaseTest, HitTintsEverySkinRedAndRestoresIt) {
    HeroBase* hero = makeHero(2);
    engine::GLProgram* red = engine::ProgramCache::instance().fromFragmentFile(ActorTint::kHeroTint);
    engine::GLProgram* reset = engine::ProgramCache::instance().fromFragmentFile(ActorTint::kRestore);
    ASSERT_TRUE(red && reset);
    hero->idleAnimate();
    hero->beAttack(blowBy(attacker(50)));
    // A frame of no length starts the tint without using up its time; the 0.12 s further down then
    // outlast its 0.1 s.
    frame(0.0f);
    for (engine::Bone* bone : hero->getArmature()->bones())
        for (engine::Skin* skin : bone->skins())
            EXPECT_EQ(skin->program(), red);
    runUntil([] { return false; }, 0.12f);
    for (engine::Bone* bone : hero->getArmature()->bones())
        for (engine::Skin* skin : bone->skins())
            EXPECT_EQ(skin->program(), reset);
}

TEST_F(HeroBaseTest, ExperiencePastTheThresholdLevelsUpAndIsSaved) {
    HeroBase* hero = makeHero(0);
    HeroModel* record = hero->getHeroModel();
    const int level = record->level;
    const int needed = record->experienceNeeded;
    // Reaching the threshold exactly keeps the level, and one point more raises it. The experience
    // then starts at 0, so what exceeded the threshold is not carried over.
    hero->addExp(needed);
    EXPECT_EQ(record->level, level) << "the threshold itself is not enough";
    hero->addExp(1);
    EXPECT_EQ(record->level, level + 1);
    EXPECT_EQ(record->experience, 0);
    // Read through a new HeroModelBLL, because the hero's own model would show the new level even
    // if nothing had been saved.
    EXPECT_EQ(HeroModelBLL::create(GameDatabase::path())->getHero(0)->level, level + 1);
}

TEST_F(HeroBaseTest, GoldPickUpGoesToThePurseAndTheBattle) {
    // The smallest drop that counts as gold, since getDropObject() needs only the type here and no
    // picture or box is involved.
    class Coin : public DropObject {
      public:
        static Coin* create() {
            auto* coin = new (std::nothrow) Coin();
            if (coin)
                coin->releaseLater();
            return coin;
        }
        int getType() const override { return Gold; }
    };
    HeroBase* hero = makeHero(0);
    GameBLL::instance()->addHero(hero);
    GameBLL::instance()->setMainHero(hero);
    const int gold = PlayerBLL::create()->getPlayerGold();
    hero->getDropObject(Coin::create());
    // A pick-up is worth 10. The purse is read through a new PlayerBLL, so the amount must have
    // been stored, while the battle keeps its own count from 0.
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), gold + 10);
    EXPECT_EQ(GameBLL::instance()->getBattleGold(), 10);
    EXPECT_EQ(layer_->coins, (std::vector<int>{10, 10}));  // the controller's tip and the hero's own
}

TEST_F(HeroBaseTest, MainHeroWearsTheMarkerAndHidesItsBar) {
    HeroBase* hero = makeHero(0);
    ASSERT_NE(hero->getShadow(), nullptr);
    EXPECT_EQ(hero->getShadow()->parent(), hero);
    EXPECT_EQ(hero->getShadow()->position(), (Point{0.0f, -10.0f}));
    hero->setMainHero(true);
    EXPECT_TRUE(hero->getMainHero());
    EXPECT_FALSE(hero->getHealthBar()->isVisible());
    // The marker hangs on the shadow under a fixed tag. That tag is how it is found again, both to
    // avoid a second one and to take it away when another hero becomes the main one.
    auto* marker = dynamic_cast<engine::Armature*>(hero->getShadow()->childByTag(HeroBase::kMarkerTag));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->animation().currentMovementName(), "effect_9");
    EXPECT_EQ(marker->color(), (engine::Color{25, 219, 44}));
    hero->setMainHero(true);  // made main again: still one marker
    int markers = 0;
    for (engine::Node* child : hero->getShadow()->children())
        markers += child->tag() == HeroBase::kMarkerTag ? 1 : 0;
    EXPECT_EQ(markers, 1);
    // Giving up the role has to undo both changes: the bar returns and the marker goes.
    hero->setMainHero(false);
    EXPECT_FALSE(hero->getMainHero());
    EXPECT_TRUE(hero->getHealthBar()->isVisible());
    EXPECT_EQ(hero->getShadow()->childByTag(HeroBase::kMarkerTag), nullptr);
}

}  // namespace

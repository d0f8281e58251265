/*
 * Runs the whole decision tree of heroes in a live battle. The inputs are the buttons held in the
 * GameBLL singleton and the places of leader, companion and enemy; one update per hero ticks its
 * tree, and the results are read from the active leaf, body state, position and count of attacks.
 * A steered hero needs both the battle's main hero and its own flag set, which leader does; a hero
 * from makeChainHero alone acts as a companion. Buttons stay held until cancelled, so tests that
 * go through several cases release them in between.
 */
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "Classes/AI/BTConditionCurrState.h"
#include "Classes/AI/HeroAI.h"
#include "Classes/AI/HeroBevTreeNPCAttack.h"
#include "Classes/AI/YvBevTreeNode.h"
#include "Classes/AI/YvBevTreePreconditionIsTrue.h"
#include "Classes/AI/YvBevTreePreconditionNot.h"
#include "Classes/AI/YvBevTreePreconditionOR.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/MovementName.h"
#include "actors/ActorWorld.h"
#include "actors/RecordingGameLayer.h"
#include "engine/armature/Armature.h"

namespace {

using engine::Point;

// A hero with an attack chain of one blow: commonAttack plays attackMove1 unless it already plays. Its action
// file can be edited to take movements away.
class ChainHero : public HeroBase {
  public:
    static ChainHero* create() {
        auto* hero = new ChainHero();
        hero->releaseLater();
        return hero;
    }
    // Counts calls, not blows: a held attack button leads here in each tick, and the state check
    // keeps a blow that is under way from starting again. The movement's name is returned in both
    // cases.
    std::string commonAttack() override {
        ++attacks;
        if (bodyState_ != GameEnum::Attack) {
            setBodyState(GameEnum::Attack);
            playAnimate(actionFile_.attackMove1);
        }
        return actionFile_.attackMove1;
    }
    // "null" is the name that stands for a movement that is not there. The field must belong to
    // this hero's action file, as reached through file(), and be changed after the record is
    // loaded.
    void removeMovement(char* field) { std::strcpy(field, "null"); }
    ActionFileModel& file() { return actionFile_; }
    int attacks = 0;
};

class HeroTreeTest : public ActorWorld {
  protected:
    // The base set-up comes first, because the layer is added to the scene it provides.
    void SetUp() override {
        ActorWorld::SetUp();
        layer_ = RecordingGameLayer::create();
        scene_->addChild(layer_);
        battle()->setGameLayer(layer_);
    }
    static GameBLL* battle() { return GameBLL::instance(); }

    // The index picks the record and the skills alike. The hero is not made the main hero here, so
    // its tree takes the companion's branch until a test says otherwise.
    ChainHero* makeChainHero(int index, Point at) {
        HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
        SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
        ChainHero* hero = ChainHero::create();
        hero->setSkills(skills->getHeroSkills(index));
        hero->loadData(heroes->getHero(index));
        hero->setInitPosition(at);
        scene_->addChild(hero);
        return hero;
    }
    // The hero the player steers, at `at`.
    ChainHero* leader(Point at = {400.0f, 128.0f}) {
        ChainHero* hero = makeChainHero(0, at);
        battle()->setMainHero(hero);
        hero->setMainHero(true);
        return hero;
    }
    // One frame of the battle for these heroes: their updates, then the scene (armature animation).
    static void step(std::initializer_list<HeroBase*> heroes) {
        // All heroes are updated before the single frame, so they share one passage of time; a
        // call of step for each hero would animate the scene several times.
        for (HeroBase* hero : heroes)
            hero->update(kFrame);
        frame();
    }
    // The active leaf is the one last entered and not ended. It can still be named in a frame in
    // which no branch matched and nothing was ticked.
    static std::string activeLeaf(HeroBase* hero) {
        YvBevTreeNode* active = hero->getAI()->getRoot()->getActiveNode();
        return active ? active->getDebugName() : "";
    }
    // Covers the button types these tests press: 1 attacks, 2 and up ask for skills, 6 walks left
    // and 7 walks right.
    static void releaseAll() {
        for (int type = 1; type <= 7; ++type)
            battle()->cancelButton(type);
    }
    // hitDown chooses between the two reactions: false leads to Hurt, true to KnockedDown.
    static AttackObject* blowBy(EnemyBase* enemy, bool hitDown) {
        AttackObject* attack = AttackObject::create();
        attack->setAttackObject(enemy);
        attack->setIsHitDown(hitDown);
        return attack;
    }

    RecordingGameLayer* layer_ = nullptr;
};

TEST_F(HeroTreeTest, TreeHasTheBranchesInPriorityOrderWithTheirConditions) {
    HeroBase* hero = leader();
    YvBevTreeNode* root = hero->getAI()->getRoot();
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_STREQ(root->getDebugName(), "根节点");
    // The order is the priority: being hit comes before the player's control, and control before
    // the companion's own decisions.
    const char* branches[] = {"被动行为(优先选择)", "控制节点", "AI控制节点"};
    const unsigned leaves[] = {1, 4, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(root->childAt(i)->getDebugName(), branches[i]);
        EXPECT_EQ(root->childAt(i)->childCount(), leaves[i]);
        EXPECT_NE(root->childAt(i)->getNodePrecondition(), nullptr);
    }
    YvBevTreeNode* control = root->childAt(1);
    const char* controlLeaves[] = {"控制技能", "控制普攻", "控制移动", "待机"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(control->childAt(i)->getDebugName(), controlLeaves[i]);
    YvBevTreeNode* npc = root->childAt(2);
    const char* npcLeaves[] = {"攻击", "移动到目标", "跟随", "待机"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(npc->childAt(i)->getDebugName(), npcLeaves[i]);
    EXPECT_NE(dynamic_cast<YvBevTreePreconditionNot*>(npc->getNodePrecondition()), nullptr);

    // The idle gates are combinators over body-state conditions made for them alone: evaluating them reads
    // live conditions (a condition attached to the leaf first would have been deleted by the combinator's
    // attachment).
    auto* either = dynamic_cast<YvBevTreePreconditionOR*>(control->childAt(3)->getNodePrecondition());
    // The cast gives null for a precondition of another type, so the test must stop here before it
    // uses the pointer.
    ASSERT_NE(either, nullptr);
    EXPECT_EQ(either->conditionCount(), 2);
    auto* pass = dynamic_cast<YvBevTreePreconditionIsTrue*>(npc->childAt(3)->getNodePrecondition());
    ASSERT_NE(pass, nullptr);
    BTNodeInputData input;
    // Holds the address of input, so the states set in the loop below reach the conditions without
    // a new wrapper.
    const YvBevTreeAnyData data(&input);
    // The gates differ for Run: the player's hero stops running as soon as nothing is held, while
    // a companion's run has to end by itself before it may stand.
    const struct {
        GameEnum::BodyState state;
        bool playerIdle, companionIdle;
    } cases[] = {
        {GameEnum::None, true, true},     {GameEnum::Run, true, false},    {GameEnum::Idle, false, false},
        {GameEnum::Attack, false, false}, {GameEnum::Skill, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        input.bodyState = c.state;
        EXPECT_EQ(either->externalCondition(data), c.playerIdle);
        EXPECT_EQ(pass->externalCondition(data), c.companionIdle);
    }

    // A second call must leave the tree as it is; building again would add further branches below
    // the root.
    hero->getAI()->createBevTree();
    EXPECT_EQ(root->childCount(), 3u) << "built once";
}

TEST_F(HeroTreeTest, PlayerHeroBranchPriorities) {
    struct Case {
        const char* what;
        GameEnum::BodyState state;
        // "null" goes with the state None, where no movement plays.
        const char* movement;  // played first to set the state
        std::initializer_list<int> buttons;
        const char* leaf;  // active after one tick; "" when the tree is not ticked or its leaf ended
    };
    const Case cases[] = {
        {"nothing held between movements", GameEnum::None, "null", {}, "待机"},
        {"nothing held while running", GameEnum::Run, "run", {}, "待机"},
        {"nothing held while idle: no branch matches", GameEnum::Idle, "idle", {}, ""},
        {"move", GameEnum::Idle, "idle", {7}, "控制移动"},
        {"attack before move", GameEnum::Run, "run", {6, 1}, "控制普攻"},
        {"skill before attack", GameEnum::Idle, "idle", {1, 3}, "控制技能"},
        {"a skill under way", GameEnum::Skill, "skill_1", {}, "控制技能"},
        {"hurt before everything", GameEnum::Hurt, "hurt_1", {1, 2, 7}, "被打(叶子)"},
        {"knocked down before everything", GameEnum::KnockedDown, "knockdown", {1, 7}, "被打(叶子)"},
        {"attacking, nothing held", GameEnum::Attack, "attack_1", {}, ""},
        {"attacking with a move held: the move ends at once", GameEnum::Attack, "attack_1", {7}, ""},
    };
    // Each case takes a new hero, because a tree remembers the leaf it entered and would carry it
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainHero* hero = leader();
        // The state is set before the tick, so the tree decides by it; the buttons follow once
        // those of the case before are released.
        hero->changeState(c.state, c.movement);
        releaseAll();
        for (int button : c.buttons)
            battle()->pressButton(button);
        const float x = hero->position().x;
        hero->update(kFrame);
        EXPECT_EQ(activeLeaf(hero), c.leaf);
        // With a move held, the move leaf is entered and ends in the same tick, which leaves no
        // active leaf and the attack untouched.
        if (c.state == GameEnum::Attack) {
            EXPECT_EQ(hero->getBodyState(), GameEnum::Attack) << "an attack is never cut short";
        }
        // The buttons held in these cases must have no effect: no step, no blow and no change of
        // state.
        if (c.state == GameEnum::Hurt || c.state == GameEnum::KnockedDown) {
            EXPECT_EQ(hero->getBodyState(), c.state);
            EXPECT_EQ(hero->position().x, x);
            EXPECT_EQ(hero->attacks, 0);
        }
        releaseAll();
        hero->removeFromParent();
    }
}

TEST_F(HeroTreeTest, PlayerHeroWalksByTheButtonsAndStandsWhenReleased) {
    ChainHero* hero = leader();
    const float speed = hero->getHeroModel()->moveSpeed;
    ASSERT_GT(speed, 0.0f);
    battle()->pressButton(7);
    for (int i = 0; i < 10; ++i)
        step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Run);
    // The speed counts per tick, and the first tick already moves the hero: ten steps give 400 +
    // 10 * speed.
    EXPECT_NEAR(hero->position().x, 400.0f + 10.0f * speed, 0.01f);
    EXPECT_TRUE(hero->getFacing());

    battle()->cancelButton(7);
    battle()->pressButton(6);
    step({hero});
    // One step back after ten forward leaves nine; the new direction takes effect in the same
    // tick.
    EXPECT_NEAR(hero->position().x, 400.0f + 9.0f * speed, 0.01f);
    EXPECT_FALSE(hero->getFacing());

    battle()->cancelButton(6);
    // Nothing is held while the state is Run, which opens the idle gate, so a single step is
    // enough to stand.
    step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Idle);
    const float x = hero->position().x;
    for (int i = 0; i < 5; ++i)
        step({hero});
    EXPECT_EQ(hero->position().x, x) << "the idle leaf stops the hero";
    EXPECT_FALSE(hero->getFacing()) << "and keeps it turned as it was";
}

TEST_F(HeroTreeTest, SkillButtonCastsOnceAndTheHeroStandsUntilTheSkillEnds) {
    ChainHero* hero = leader();
    hero->idleAnimate();
    battle()->pressButton(3);  // skill 2
    step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Skill);
    EXPECT_EQ(hero->getAnimateState("skill_2"), GameEnum::Playing);
    // Button 3 is skill 2, which has index 1. The full cooldown is set and one frame is taken off
    // within the same step.
    EXPECT_FLOAT_EQ(hero->getSkill(1)->cooldownLeft, hero->getSkill(1)->cooldown - kFrame);
    EXPECT_FALSE(battle()->isSkillButtonPress()) << "the request is taken over after the tick";

    battle()->pressButton(7);  // no steering during this skill
    const float x = hero->position().x;
    // The limit of 600 steps keeps a skill that never ends from hanging the test; the assertion
    // after the loop then fails.
    for (int i = 0; i < 600 && hero->getBodyState() == GameEnum::Skill; ++i) {
        step({hero});
        EXPECT_EQ(hero->position().x, x);
    }
    ASSERT_EQ(hero->getBodyState(), GameEnum::None);
    EXPECT_EQ(hero->getAnimateState("skill_2"), GameEnum::Finished);
    // The skill ended in the frame part of the last step, after that step's tick. So this is the
    // first tick that sees None, and the held move button counts again.
    step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Run) << "walking once the skill is over";
}

TEST_F(HeroTreeTest, RequestWithoutAMovementIsNotMadeAndLocksNothing) {
    ChainHero* hero = leader();
    // Without this movement there would be nothing whose end could bring the hero out of Skill, so
    // the state must not change at all.
    hero->removeMovement(hero->file().skillMove2);
    hero->idleAnimate();
    battle()->pressButton(3);
    step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Idle) << "no Skill without a skill movement";
    EXPECT_FALSE(battle()->isSkillButtonPress());
    battle()->pressButton(7);
    step({hero});
    EXPECT_EQ(hero->getBodyState(), GameEnum::Run);

    // The same for a request that reaches the hero from elsewhere.
    BaseActionEvent* change = BaseActionEvent::create();
    change->setBaseActionEvent(GameEnum::ChangeState);
    change->setEventBodyState(GameEnum::Skill);
    change->setEventArg(MovementName::create("null"));
    // Puts the request straight into the output record and applies it, past the tree, so the check
    // is shown to sit where requests are carried out.
    hero->getBevOutputData()->events.emplace_back(change);
    hero->updateAIOutData(hero->getBevOutputData());
    EXPECT_EQ(hero->getBodyState(), GameEnum::Run);
}

TEST_F(HeroTreeTest, HeldAttackContinuesTheChainAndReleaseWaitsForTheBlowToEnd) {
    ChainHero* hero = leader();
    // A leftover velocity, so that the zero checked below has to come from the attack leaf.
    hero->getBevOutputData()->velocity = {5.0f, 0.0f};
    battle()->pressButton(1);
    battle()->pressButton(6);
    for (int i = 0; i < 3; ++i)
        step({hero});
    // Three ticks make three calls but a single blow, since ChainHero does not restart one that is
    // playing.
    EXPECT_EQ(hero->attacks, 3);
    EXPECT_EQ(hero->getBodyState(), GameEnum::Attack);
    EXPECT_EQ(hero->getVelocity(), (Point{0.0f, 0.0f}));
    EXPECT_FALSE(hero->getFacing()) << "the move buttons turn an attacking hero";

    battle()->cancelButton(1);
    battle()->cancelButton(6);
    // In Attack with nothing held no branch matches, because the idle gate opens for None and Run
    // alone.
    step({hero});
    EXPECT_EQ(hero->attacks, 3) << "not ticked while the blow plays out";
    EXPECT_EQ(activeLeaf(hero), "控制普攻") << "the attack leaf stays entered";
    // The first update after the blow has ended finds None and enters the idle leaf at once, so
    // the leaf can be checked right after the wait.
    ASSERT_TRUE(runUntil(
        [&] {
            hero->update(kFrame);
            return hero->getBodyState() != GameEnum::Attack;
        },
        5.0f));
    EXPECT_EQ(activeLeaf(hero), "待机");
    EXPECT_EQ(hero->attacks, 3);
}

TEST_F(HeroTreeTest, CompanionBranchPriorities) {
    struct Case {
        const char* what;
        float companionX;  // the leader stands at 1000
        float enemyX;      // no enemy when negative
        const char* leaf;
        GameEnum::BodyState after;
    };
    // The brawler's attack distance, from its record, decides the first two.
    const int reach = HeroModelBLL::create(GameDatabase::path())->getHero(0)->attackDistance;
    ASSERT_GT(reach, 0);
    ASSERT_LT(reach, 400);
    // Following starts beyond 300: from 600 the leader at 1000 is 400 away, from 700 it is exactly
    // 300 and the companion stays. In the two cases with an enemy the leader is 100 away, so
    // following does not compete.
    const Case cases[] = {
        {"target in reach", 900.0f, 900.0f + static_cast<float>(reach) - 1.0f, "攻击", GameEnum::Attack},
        {"target nearby", 900.0f, 900.0f + 420.0f, "移动到目标", GameEnum::Run},
        {"leader far", 600.0f, -1.0f, "跟随", GameEnum::Run},
        {"leader exactly 300 away", 700.0f, -1.0f, "待机", GameEnum::Idle},
        {"leader near", 900.0f, -1.0f, "待机", GameEnum::Idle},
    };
    ChainHero* main = leader({1000.0f, 128.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainHero* companion = makeChainHero(0, {c.companionX, 128.0f});
        EnemyBase* enemy = c.enemyX >= 0.0f ? makeEnemy(0, 1, {c.enemyX, 128.0f}) : nullptr;
        companion->update(kFrame);
        EXPECT_EQ(activeLeaf(companion), c.leaf);
        EXPECT_EQ(companion->getBodyState(), c.after);
        EXPECT_TRUE(logged(std::string("ai: ") + c.leaf)) << "the companion's leaf is logged";
        if (enemy) {
            // Taken out of the battle as well as the scene, so that the next companion does not
            // find it as a target.
            battle()->removeEnemy(enemy);
            enemy->removeFromParent();
        }
        companion->removeFromParent();
    }
    // The companions have logged their leaves already; without clearing, the check of the leader
    // would find those lines.
    logLines_.clear();
    main->update(kFrame);
    EXPECT_EQ(activeLeaf(main), "待机");
    EXPECT_FALSE(logged("ai: ")) << "the leader's leaf is not logged";
}

TEST_F(HeroTreeTest, CompanionInReachCastsNowAndThenAndOtherwiseAttacksTowardTheTarget) {
    ChainHero* companion = makeChainHero(0, {900.0f, 128.0f});
    // Ticked by hand without a tree, so preconditions play no part and the input stays the same
    // from tick to tick.
    HeroBevTreeNPCAttack leaf(nullptr);
    BTNodeInputData in;
    in.actor = companion;
    in.position = {900.0f, 128.0f};
    in.targetPosition = {800.0f, 128.0f};
    in.deltaTime = kFrame;
    BTNodeOutputData out;
    out.velocity = {5.0f, 0.0f};
    const YvBevTreeAnyData input(&in);
    YvBevTreeAnyData output(&out);
    std::map<std::string, int> casts;
    // About 600 casts are expected. The tolerance of 0.02 allows 80 more or fewer, roughly 3.5
    // standard deviations, so chance rarely breaks the test.
    const int ticks = 4000;
    for (int i = 0; i < ticks; ++i) {
        // An attack sets the state to Attack and nothing here plays it to its end, so the state is
        // put back before each tick.
        companion->setBodyState(GameEnum::None);  // free to cast in every tick
        EXPECT_EQ(leaf.tick(input, output), BevRunningExecuting);
        // A cast shows up as a request in the output record, while an attack calls the hero
        // directly and is counted there.
        for (const auto& event : out.events)
            ++casts[dynamic_cast<MovementName*>(event->getEventArg())->getName()];
        out.events.clear();
    }
    int total = 0;
    for (const auto& [name, count] : casts)
        total += count;
    EXPECT_NEAR(static_cast<double>(total) / ticks, 0.15, 0.02);
    EXPECT_EQ(casts.size(), 4u) << "each of the four skills is chosen";
    // A quarter of 600 is 150 casts for each skill; 0.06 allows about 36 either way.
    for (const auto& [name, count] : casts)
        EXPECT_NEAR(static_cast<double>(count) / total, 0.25, 0.06) << name;
    EXPECT_EQ(companion->attacks, ticks - total) << "the other ticks continue the attack chain";
    EXPECT_EQ(out.velocity, (Point{0.0f, 0.0f}));
    EXPECT_EQ(out.facing, (Point{-1.0f, 0.0f})) << "turned toward the target";

    const int attacks = companion->attacks;
    // The leaf must neither attack nor ask for another skill now, so the count stays and the
    // events remain empty.
    companion->setBodyState(GameEnum::Skill);
    leaf.tick(input, output);
    EXPECT_EQ(companion->attacks, attacks) << "nothing while a skill is under way";
    EXPECT_TRUE(out.events.empty());
    companion->removeFromParent();
}

TEST_F(HeroTreeTest, CompanionBackWithinFollowRangeRunsOnUntilItsRunEnds) {
    ChainHero* main = leader({1000.0f, 128.0f});
    ChainHero* companion = makeChainHero(0, {600.0f, 128.0f});
    step({main, companion});
    ASSERT_EQ(activeLeaf(companion), "跟随");
    const float speed = companion->getVelocity().x;
    ASSERT_GT(speed, 0.0f);

    // Within 300 the follow branch no longer matches, and the idle gate of a companion is closed
    // while it runs.
    companion->setPositionX(750.0f);  // 250 from the leader: no branch of the companion matches
    const float x = companion->position().x;
    step({main, companion});
    EXPECT_EQ(activeLeaf(companion), "跟随") << "not ticked, still entered";
    EXPECT_FLOAT_EQ(companion->position().x, x + speed) << "keeps the velocity of the last tick";
    // The run ends in a frame, after that step's tick, so the step after the loop is the one that
    // enters the idle leaf.
    for (int i = 0; i < 600 && companion->getBodyState() == GameEnum::Run; ++i)
        step({main, companion});
    step({main, companion});
    EXPECT_EQ(activeLeaf(companion), "待机") << "its run over, it stands";
    EXPECT_EQ(companion->getVelocity(), (Point{0.0f, 0.0f}));
    // It must still be within the follow range, or it would start after the leader again instead
    // of standing.
    EXPECT_LT(std::fabs(companion->position().x - 1000.0f), 300.0f);
}

TEST_F(HeroTreeTest, SwitchingTheControlledHeroSwitchesBranches) {
    ChainHero* first = leader({400.0f, 128.0f});
    ChainHero* second = makeChainHero(1, {900.0f, 128.0f});
    battle()->pressButton(7);
    step({first, second});
    EXPECT_EQ(activeLeaf(first), "控制移动");
    EXPECT_EQ(activeLeaf(second), "跟随");

    // The flags of both heroes and the battle's main hero change together before the next step, so
    // no tick sees two leaders or none.
    first->setMainHero(false);
    second->setMainHero(true);
    battle()->setMainHero(second);
    step({first, second});
    EXPECT_EQ(activeLeaf(first), "跟随") << "the old leader now follows the new one";
    EXPECT_EQ(activeLeaf(second), "控制移动") << "the new leader obeys the held button";
    // The new leader stands to its right, so the old one faces right while it follows.
    EXPECT_TRUE(first->getFacing());
    EXPECT_GT(second->getVelocity().x, 0.0f);
}

TEST_F(HeroTreeTest, HurtHeroIsImmuneAndHeldUntilItsReactionEnds) {
    ChainHero* hero = leader();
    // Placed 1600 units away: it serves as the source of the blows and is never updated.
    EnemyBase* enemy = makeEnemy(0, 1, {2000.0f, 128.0f});
    hero->idleAnimate();
    const int full = hero->getHeroModel()->health;
    hero->beAttack(blowBy(enemy, false));
    const int hurt = hero->getHeroModel()->health;
    EXPECT_LT(hurt, full);
    battle()->pressButton(7);
    battle()->pressButton(1);
    const float x = hero->position().x;
    step({hero});
    EXPECT_EQ(activeLeaf(hero), "被打(叶子)");
    // A knock-down blow this time: while hurt, the hero takes neither its damage nor its stronger
    // reaction.
    hero->beAttack(blowBy(enemy, true));
    EXPECT_EQ(hero->getHeroModel()->health, hurt) << "no damage while hurt";
    EXPECT_EQ(hero->getBodyState(), GameEnum::Hurt);
    for (int i = 0; i < 600 && hero->getBodyState() == GameEnum::Hurt; ++i)
        step({hero});
    ASSERT_EQ(hero->getBodyState(), GameEnum::None);
    EXPECT_EQ(hero->position().x, x);
    EXPECT_EQ(hero->attacks, 0);
    // Both buttons are still held, and attacking comes before moving.
    step({hero});
    EXPECT_EQ(activeLeaf(hero), "控制普攻") << "the buttons count again";
    EXPECT_GT(hero->attacks, 0);
}

// Unlike Hurt, KnockedDown gives no immunity: both kinds of blow take health, yet neither changes
// the state nor starts the fall anew.
TEST_F(HeroTreeTest, KnockedDownHeroStaysDownAndKeepsLosingHitPoints) {
    ChainHero* hero = leader();
    EnemyBase* enemy = makeEnemy(0, 1, {2000.0f, 128.0f});
    hero->runAnimate();
    hero->beAttack(blowBy(enemy, true));
    EXPECT_EQ(hero->getBodyState(), GameEnum::KnockedDown);
    step({hero});
    EXPECT_EQ(activeLeaf(hero), "被打(叶子)");
    for (const bool hitDown : {false, true}) {
        const int before = hero->getHeroModel()->health;
        hero->beAttack(blowBy(enemy, hitDown));
        EXPECT_LT(hero->getHeroModel()->health, before);
        EXPECT_EQ(hero->getBodyState(), GameEnum::KnockedDown);
        EXPECT_EQ(hero->getAnimateState("knockdown"), GameEnum::Playing) << "the fall is not restarted";
    }
}

TEST_F(HeroTreeTest, HeroWithoutAReactionMovementDoesNotFlinchAndIsNotImmune) {
    for (const bool hitDown : {false, true}) {
        SCOPED_TRACE(hitDown ? "knock-down blow" : "normal blow");
        ChainHero* hero = leader();
        // Removes the reaction that fits the blow of this round and leaves the other one in place.
        hero->removeMovement(hitDown ? hero->file().knockDownMove : hero->file().hurtMove1);
        EnemyBase* enemy = makeEnemy(0, 1, {2000.0f, 128.0f});
        hero->idleAnimate();
        // Two hits, because immunity would show at the second: a hero wrongly put into Hurt by the
        // first would lose nothing then.
        for (int hit = 0; hit < 2; ++hit) {
            const int before = hero->getHeroModel()->health;
            hero->beAttack(blowBy(enemy, hitDown));
            EXPECT_LT(hero->getHeroModel()->health, before);
            EXPECT_EQ(hero->getBodyState(), GameEnum::Idle);
        }
        battle()->pressButton(7);
        step({hero});
        EXPECT_EQ(hero->getBodyState(), GameEnum::Run) << "free to move";
        releaseAll();
        battle()->removeEnemy(enemy);
        enemy->removeFromParent();
        hero->removeFromParent();
    }
}

TEST_F(HeroTreeTest, StandingHeroAlternatesBetweenIdleAndNoneOncePerLoop) {
    ChainHero* hero = leader();
    step({hero});
    ASSERT_EQ(hero->getBodyState(), GameEnum::Idle);
    int loops = 0;
    bool idleAgain = false;
    // The movement ends in the frame part of a step and leaves None; the tick of the next step
    // asks for Idle again. A None lasting two steps would make loops 2.
    for (int i = 0; i < 600 && !idleAgain; ++i) {
        step({hero});
        if (hero->getBodyState() == GameEnum::None)
            ++loops;
        else if (loops > 0 && hero->getBodyState() == GameEnum::Idle)
            idleAgain = true;
    }
    EXPECT_EQ(loops, 1) << "None lasts until the next tick only";
    EXPECT_TRUE(idleAgain);
}

TEST_F(HeroTreeTest, HeroKilledMidAttackIsNotTickedNorBroughtBack) {
    ChainHero* hero = leader();
    (void)hero->commonAttack();
    // With one hit point left, the next blow is sure to kill.
    hero->getHeroModel()->health = 1;
    hero->beAttack(blowBy(makeEnemy(0, 1, {2000.0f, 128.0f}), false));
    ASSERT_EQ(hero->getBodyState(), GameEnum::Dead) << "straight from Attack to Dead";
    // Forgets the direct call above, so that the check below counts attacks made after death.
    hero->attacks = 0;
    battle()->pressButton(1);
    battle()->pressButton(7);
    const float x = hero->position().x;
    for (int i = 0; i < 5; ++i)
        step({hero});
    EXPECT_EQ(hero->attacks, 0);
    EXPECT_EQ(hero->position().x, x);

    // Neither a late request nor the end of a movement the death cut short brings it back.
    BaseActionEvent* change = BaseActionEvent::create();
    change->setBaseActionEvent(GameEnum::ChangeState);
    change->setEventBodyState(GameEnum::Idle);
    change->setEventArg(MovementName::create("idle"));
    // The request is consumed, as the empty list shows, but not carried out; a rejected request
    // must not wait for a later tick.
    hero->getBevOutputData()->events.emplace_back(change);
    hero->updateAIOutData(hero->getBevOutputData());
    EXPECT_TRUE(hero->getBevOutputData()->events.empty());
    // The end of an ordinary movement sets the state to None; for the blow that death replaced, it
    // must change nothing.
    hero->animateFinish("attack_1");
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead);
    EXPECT_EQ(hero->getAnimateState("die"), GameEnum::Playing);
}

}  // namespace

/*
 * Exercises an actor's life from loading its armature out of an action-file record to playing,
 * being interrupted, turning, being pushed and leaving the scene. Actors go into the running scene
 * first and load afterwards, because a failed load must also leave something that can be driven.
 * Time passes in two ways: whole scene frames through frame, runUntil and finish, or direct
 * updatePosition calls when exact distances matter. The shake tests also need a GameLayer
 * registered with GameBLL before a shake is requested. The fixture's TearDown compares live-object
 * counts, so a reference retained by hand must be given back before a test ends.
 */
#include <cstring>
#include <functional>
#include <map>
#include <new>

#include "ActorWorld.h"
#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameObject/BaseActionObject.h"
#include "Classes/UI/GameLayer.h"
#include "engine/armature/Armature.h"

namespace {

using GameEnum::BodyState;
using GameEnum::MovementState;

// The smallest concrete actor: no health bar, no shadow.
class TestActor : public BaseActionObject {
  public:
    // releaseLater hands the creator's reference to the release pool, so an actor that nobody adds
    // to a parent does not outlive the pool's next drain. A failed allocation comes back as null.
    static TestActor* create() {
        auto* actor = new (std::nothrow) TestActor();
        if (actor)
            actor->releaseLater();
        return actor;
    }
    void setHpBarVisible(bool) override {}
    void setShadowVisible(bool) override {}
};

class ActionObjectTest : public ActorWorld {
  protected:
    // The scene's reference is what keeps the returned actor alive across frames. The load is
    // checked with EXPECT because ASSERT macros work only in functions returning void, so after a
    // failed load the test carries on with an actor that has no armature.
    TestActor* makeActor(int actionFile = 1) {
        TestActor* actor = TestActor::create();
        scene_->addChild(actor);
        EXPECT_TRUE(actor->loadActionFile(actionFile));
        return actor;
    }
    // Frames until `name` has completed once (or `seconds` passed).
    static void finish(TestActor* actor, const std::string& name, float seconds = 3.0f) {
        // The result of runUntil is dropped, so running out of time fails nothing here and the
        // caller has to check the state afterwards. A movement replaced by another one also reads
        // Finished, so this wait cannot tell an interruption from a real ending.
        runUntil([&] { return actor->getAnimateState(name) == GameEnum::Finished; }, seconds);
    }
};

TEST_F(ActionObjectTest, LoadsTheArmatureOfItsActionFileFromThePlayersDatabase) {
    TestActor* actor = makeActor(3);
    // Fatal on purpose, since the next lines dereference the armature.
    ASSERT_NE(actor->getArmature(), nullptr);
    EXPECT_EQ(actor->getArmature()->armatureName(), "kelm_hero_3");
    EXPECT_EQ(actor->getArmature()->parent(), actor);
    EXPECT_STREQ(actor->getActionFileMode()->attackMove5, "attack_5");
    // An absent movement is stored as the text "null", not as a null pointer. playAnimate ignores
    // that name, as a case further down shows.
    EXPECT_STREQ(actor->getActionFileMode()->hurtMove3, "null");
    EXPECT_EQ(actor->getBodyState(), GameEnum::None);
    EXPECT_EQ(actor->getOrderID(), -1);
}

TEST_F(ActionObjectTest, ActionFileStoreReadsTheWholeSectionAndRefusesShortFiles) {
    ActionFileModelBLL* store = ActionFileModelBLL::create(databasePath());
    ASSERT_TRUE(store->isLoaded());
    // Ids start at 1, so 1 and 21 are the outermost valid ones, while 0 and 22 yield a null
    // record.
    EXPECT_EQ(ActionFileModelBLL::getModelSize(), 21);
    EXPECT_STREQ(store->getActionFile(1)->armatureFile, "guge/kelm_hero_1.csb");
    EXPECT_STREQ(store->getActionFile(21)->armatureName, "kelm_hero_5");
    EXPECT_STREQ(store->getActionFile(12)->armatureName, "kelm_enemy_8");
    EXPECT_EQ(store->getActionFile(0), nullptr);
    EXPECT_EQ(store->getActionFile(22), nullptr);

    EXPECT_FALSE(ActionFileModelBLL::create(root_ + "/missing.apm")->isLoaded());
    // The file now ends one byte before the section does. The store must refuse the section as a
    // whole: even record 1 is unavailable afterwards.
    std::filesystem::resize_file(databasePath(), kActionFileSection.end() - 1);
    ActionFileModelBLL* shortStore = ActionFileModelBLL::create(databasePath());
    EXPECT_FALSE(shortStore->isLoaded());
    EXPECT_EQ(shortStore->getActionFile(1), nullptr);
}

// Bad ids and unreadable databases leave an actor without an armature whose every movement call is safe.
TEST_F(ActionObjectTest, ActorWithoutActionFileIgnoresEveryMovementCall) {
    // An empty spoil leaves the database intact. reportsIndex separates the two kinds of failure:
    // a bad id raises one assertion, an unreadable database makes the load fail without any.
    struct Case {
        const char* what;
        int id;
        std::function<void(const std::string&)> spoil;  // what is done to the database first
        bool reportsIndex;
    };
    const Case cases[] = {
        {"id 0", 0, {}, true},
        {"id 22", 22, {}, true},
        {"no database", 1, [](const std::string& db) { std::filesystem::remove(db); }, false},
        {"truncated database", 1, [](const std::string& db) { std::filesystem::resize_file(db, 1000); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an intact database again, because the one before may have deleted or
        // truncated it. Overwriting is required since a copy usually still exists at that path.
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", databasePath(),
                                   std::filesystem::copy_options::overwrite_existing);
        // Calling an empty std::function throws, so the cases without a spoil step must skip it.
        if (c.spoil)
            c.spoil(databasePath());
        // The assertion counter runs on across cases, so only the difference counts.
        const long before = engine::assertionCount();
        TestActor* actor = TestActor::create();
        scene_->addChild(actor);
        EXPECT_FALSE(actor->loadActionFile(c.id));
        EXPECT_EQ(engine::assertionCount() - before, c.reportsIndex ? 1 : 0);
        if (c.reportsIndex) {
            EXPECT_EQ(engine::lastAssertion(), "BaseActionObject::loadActionFile index error!");
        }
        EXPECT_EQ(actor->getArmature(), nullptr);
        actor->idleAnimate();
        actor->runAnimate();
        actor->dieAnimate();
        actor->playAnimate("attack_1");
        // The direction points left, yet the actor still reports facing right: without an armature
        // the facing does not change.
        actor->setFacing({-1.0f, 0.0f});
        EXPECT_TRUE(actor->getFacing());
        EXPECT_EQ(actor->getAnimateState("attack_1"), GameEnum::NotPlayed);
        EXPECT_EQ(actor->getBodyState(), GameEnum::Dead);  // the state is kept even with nothing to show
        // The actor is still in the scene, so these frames check that its regular update copes
        // with the missing armature too.
        for (int i = 0; i < 5; ++i)
            frame();
        actor->removeFromParent();
    }
}

TEST_F(ActionObjectTest, MovementAndBodyStatesFollowPlaysInterruptionsAndCompletions) {
    // body is the state expected once steps has run. states lists only the movements worth
    // checking, and a name that was never played reads NotPlayed.
    struct Case {
        const char* what;
        std::function<void(TestActor*)> steps;
        BodyState body;
        std::map<std::string, MovementState> states;
    };
    const Case cases[] = {
        {"nothing played", [](TestActor*) {}, GameEnum::None, {{"idle", GameEnum::NotPlayed}}},
        {"play", [](TestActor* a) { a->playAnimate("idle"); }, GameEnum::None, {{"idle", GameEnum::Playing}}},
        {"changeState sets the body state",
         [](TestActor* a) { a->changeState(GameEnum::Attack, "attack_1"); },
         GameEnum::Attack,
         {{"attack_1", GameEnum::Playing}}},
        {"interrupt: the replaced movement counts as finished",
         [](TestActor* a) {
             // idle is cut off here instead of reaching its end, yet it must read Finished and not
             // stay Playing next to attack_1.
             a->idleAnimate();
             frame();
             a->changeState(GameEnum::Attack, "attack_1");
         },
         GameEnum::Attack,
         {{"idle", GameEnum::Finished}, {"attack_1", GameEnum::Playing}}},
        {"complete drops the body state to None",
         [](TestActor* a) {
             a->changeState(GameEnum::Attack, "attack_1");
             finish(a, "attack_1");
         },
         GameEnum::None,
         {{"attack_1", GameEnum::Finished}}},
        {"replaying a finished movement plays it again",
         [](TestActor* a) {
             // The first run leaves attack_1 marked Finished. The second changeState has to
             // overwrite that mark, otherwise anything waiting for the replay would return at
             // once.
             a->changeState(GameEnum::Attack, "attack_1");
             finish(a, "attack_1");
             a->changeState(GameEnum::Attack, "attack_1");
         },
         GameEnum::Attack,
         {{"attack_1", GameEnum::Playing}}},
        {"end of a loop counts as a completion",
         [](TestActor* a) {
             // run loops, so it is the end of a pass that marks it Finished, and finish works on
             // looping movements as well.
             a->runAnimate();
             finish(a, "run");
         },
         GameEnum::None,
         {{"run", GameEnum::Finished}}},
        {"null changes nothing, not even a body state set before",
         [](TestActor* a) {
             // idle must stay Playing: had "null" been treated as a movement, idle would have been
             // interrupted and would read Finished.
             a->idleAnimate();
             a->setBodyState(GameEnum::Hurt);
             a->playAnimate("null");
         },
         GameEnum::Hurt,
         {{"idle", GameEnum::Playing}, {"null", GameEnum::NotPlayed}}},
        {"the base death ends in None like any movement",
         [](TestActor* a) {
             a->dieAnimate();
             // Checked inside the steps because the completion that follows resets the body state
             // to None, which hides Dead from the common checks below.
             EXPECT_EQ(a->getBodyState(), GameEnum::Dead);
             finish(a, "die");
         },
         GameEnum::None,
         {{"die", GameEnum::Finished}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestActor* actor = makeActor();
        c.steps(actor);
        EXPECT_EQ(actor->getBodyState(), c.body);
        for (const auto& [name, state] : c.states)
            EXPECT_EQ(actor->getAnimateState(name), state) << name;
        actor->removeFromParent();
    }
}

// Each play replaces the one before, so the matching query turns true and the previous one false.
// The queries cover groups of movements: attack_3 counts as an attack and knockdown as being hurt.
TEST_F(ActionObjectTest, MovementQueriesOfTheTouchControls) {
    TestActor* actor = makeActor();
    actor->runAnimate();
    EXPECT_TRUE(actor->isRunPlaying());
    EXPECT_FALSE(actor->isAttackPlaying());
    actor->playAnimate("attack_3");
    EXPECT_TRUE(actor->isAttackPlaying());
    EXPECT_FALSE(actor->isRunPlaying());
    actor->playAnimate("skill_2");
    EXPECT_TRUE(actor->isSkillPlaying());
    actor->playAnimate("knockdown");
    EXPECT_TRUE(actor->isHurtPlaying());
    EXPECT_FALSE(actor->isSkillPlaying());
}

TEST_F(ActionObjectTest, FacingFollowsTheSignOfTheDirection) {
    struct Case {
        engine::Point direction;
        bool right;
    };
    // Only x decides, and an x of zero means right. The last case follows a left-facing one, so
    // {0, 0} really turns the actor back instead of keeping its old side.
    const Case cases[] = {
        {{0, 1}, true}, {{-0.5f, 0}, false}, {{1, 0}, true}, {{-1, -1}, false}, {{0, 0}, true}};
    TestActor* actor = makeActor();
    for (const Case& c : cases) {
        actor->setFacing(c.direction);
        EXPECT_EQ(actor->getFacing(), c.right) << c.direction.x << "," << c.direction.y;
        // Facing left is a mirrored armature, hence the scale of -1. The heading keeps the
        // direction exactly as given, without normalising it: {-1, -1} stays {-1, -1}.
        EXPECT_FLOAT_EQ(actor->getArmature()->scaleX(), c.right ? 1.0f : -1.0f);
        EXPECT_EQ(actor->getHeading(), c.direction);
    }
}

TEST_F(ActionObjectTest, PushesAreConsumedOverFramesAlongTheHeading) {
    TestActor* actor = makeActor();
    actor->setFacing({1.0f, 0.0f});
    actor->setPosition(100.0f, 50.0f);
    // addForceTime takes a duration and a distance and derives the rate: 100 / 0.25 = 400.
    actor->addForceTime(0.25f, 100.0f);  // 400 points per second
    EXPECT_FLOAT_EQ(actor->getPushRate(), 400.0f);
    // Six frames at 400 / 60 points each cover 40 points, from 100 to 140.
    for (int i = 0; i < 6; ++i)
        actor->updatePosition(kFrame);
    EXPECT_NEAR(actor->position().x, 140.0f, 1e-3f);
    // Fourteen more frames would cover about 93 points, but only 60 of the push are left, so the
    // last step has to be cut short.
    for (int i = 0; i < 14; ++i)
        actor->updatePosition(kFrame);
    EXPECT_NEAR(actor->position().x, 200.0f, 1e-3f);  // all 100 points and no further
    EXPECT_FLOAT_EQ(actor->getPushDistance(), 0.0f);

    // A backward push: rate and distance negative; it stops once the distance is used up.
    actor->addForce(-300.0f, -30.0f);
    // At 5 points per frame the 30 points are used up after six frames. The remaining two must not
    // move the actor.
    for (int i = 0; i < 8; ++i)
        actor->updatePosition(kFrame);
    EXPECT_NEAR(actor->position().x, 170.0f, 1e-3f);
    EXPECT_FLOAT_EQ(actor->getPushDistance(), 0.0f);
    EXPECT_FLOAT_EQ(actor->position().y, 50.0f);
}

TEST_F(ActionObjectTest, VelocityMovesPerUpdateAndTurnsTheHeadingOnlyWhenMoving) {
    TestActor* actor = makeActor();
    actor->setPosition(0.0f, 0.0f);
    actor->setFacing({1.0f, 0.0f});
    // A zero velocity has no direction to normalise, so the heading set by setFacing must survive
    // the update, and the side vector stays at zero.
    actor->setVelocity({0.0f, 0.0f});
    actor->updatePosition(kFrame);
    EXPECT_EQ(actor->getHeading(), (engine::Point{1.0f, 0.0f}));
    EXPECT_EQ(actor->getSide(), (engine::Point{0.0f, 0.0f}));

    // Velocity is in points per update and is not multiplied by the frame time: two updates move
    // the actor by (-6, 8). The speed is 5, so the heading is (-0.6, 0.8), and the side is that
    // heading turned a quarter left, (-0.8, -0.6).
    actor->setVelocity({-3.0f, 4.0f});
    actor->updatePosition(kFrame);
    actor->updatePosition(kFrame);
    EXPECT_NEAR(actor->position().x, -6.0f, 1e-4f);
    EXPECT_NEAR(actor->position().y, 8.0f, 1e-4f);
    EXPECT_NEAR(actor->getHeading().x, -0.6f, 1e-5f);
    EXPECT_NEAR(actor->getSide().x, -0.8f, 1e-5f);
    EXPECT_NEAR(actor->getSide().y, -0.6f, 1e-5f);
}

TEST_F(ActionObjectTest, ShakeFrameEventsAskTheBattleLayerForAShake) {
    GameLayer* layer = GameLayer::create();
    scene_->addChild(layer);
    GameBLL::instance()->setGameLayer(layer);
    TestActor* actor = makeActor(1);  // attack_4 raises shake1 at its blow
    actor->changeState(GameEnum::Attack, "attack_4");
    // Stops on the frame where the event arrives, while the shake action is still on the layer for
    // the next check.
    ASSERT_TRUE(runUntil([&] { return GameBLL::instance()->shakeRequests(1) == 1; }, 2.0f));
    EXPECT_NE(layer->actionByTag(GameLayer::kShakeTag), nullptr);
    // The other names of the movement (pushes, hits) are no shakes.
    finish(actor, "attack_4");
    EXPECT_EQ(GameBLL::instance()->shakeRequests(1), 1);
    EXPECT_EQ(GameBLL::instance()->shakeRequests(2), 0);
    // Shakes never stack and end where they began.
    layer->setPosition(0.0f, 0.0f);
    // The tag disappears when the shake is over, so the position read next is the resting place
    // and not an offset from the middle of a shake.
    runUntil([&] { return layer->actionByTag(GameLayer::kShakeTag) == nullptr; }, 1.0f);
    EXPECT_EQ(layer->position(), (engine::Point{0.0f, 0.0f}));
}

TEST_F(ActionObjectTest, ShakeKindsOfTheController) {
    GameLayer* layer = GameLayer::create();
    scene_->addChild(layer);
    GameBLL* battle = GameBLL::instance();
    battle->setGameLayer(layer);
    battle->shake(4);  // no such kind
    EXPECT_EQ(layer->actionByTag(GameLayer::kShakeTag), nullptr);
    battle->shake(3);
    EXPECT_NE(layer->actionByTag(GameLayer::kShakeTag), nullptr);
    // This should run out of time: an early stop means the shake ended too soon, which the next
    // check reports. The extra 0.1 s frame then takes the total past 0.5 s.
    runUntil([&] { return layer->actionByTag(GameLayer::kShakeTag) == nullptr; }, 0.45f);
    EXPECT_NE(layer->actionByTag(GameLayer::kShakeTag), nullptr) << "kind 3 lasts 0.5 s";
    frame(0.1f);
    EXPECT_EQ(layer->actionByTag(GameLayer::kShakeTag), nullptr);
}

// The actor removes itself from inside its own movement callback: the rest of the callback and the
// armature's update must not touch freed memory (the sanitizer build checks this).
TEST_F(ActionObjectTest, ActorRemovedInsideItsOwnCallbackIsNotUsedAfterItIsFreed) {
    class SelfRemoving : public TestActor {
      public:
        static SelfRemoving* create() {
            auto* actor = new (std::nothrow) SelfRemoving();
            if (actor)
                actor->releaseLater();
            return actor;
        }
        void animateFinish(const std::string& name) override {
            // This gives up the scene's reference in the middle of the callback. The lines after
            // it still use the object, so whoever calls animateFinish has to hold the actor until
            // it returns.
            removeFromParent();
            TestActor::animateFinish(name);  // still runs on a live object
            finished = true;
        }
        bool finished = false;
    };
    SelfRemoving* actor = SelfRemoving::create();
    scene_->addChild(actor);
    ASSERT_TRUE(actor->loadActionFile(1));
    engine::Armature* armature = actor->getArmature();
    // Keeps the armature valid after the actor is gone. From then on the test asks only the
    // armature, because the actor pointer may dangle.
    armature->retain();
    actor->changeState(GameEnum::Attack, "attack_1");
    bool done = false;
    runUntil(
        [&] {
            // The armature loses its parent when the actor lets go of it, which shows the removal
            // without touching the actor.
            done = armature->parent() == nullptr;
            return done;
        },
        2.0f);
    EXPECT_TRUE(done);
    // Further frames give any update still aimed at the removed actor a chance to run and be
    // caught.
    frame();
    frame();
    // Balances the retain above; without it TearDown would count the armature as leaked.
    armature->release();
}

}  // namespace

/*
 * Checks the scheduler by stepping frames by hand with a chosen dt and counting which callbacks
 * ran. Nodes get their callbacks either from the scheduler directly, with a priority, or through
 * their own schedule call with a key, interval and repeat count. The scheduler, scene runner and
 * action runner are shared instances, so the fixture starts each test with a new running scene and
 * undoes the time scale afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionRunner.h"
#include "engine/actions/Move.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

class SchedulerTest : public testing::Test {
  protected:
    void SetUp() override {
        // Ends a scene that an earlier test in this process may have left running.
        engine::SceneRunner::instance().end();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
    }
    void TearDown() override {
        // The scale lives in the shared scheduler, so the 0.4 set by one test would slow the next.
        engine::Scheduler::instance().setTimeScale(1.0f);
        engine::SceneRunner::instance().end();
    }
    engine::Scene* scene_ = nullptr;
};

// The lower priority runs first, -3 before 5, although 5 was registered first. The callback gets
// the scaled step: 0.1 * 0.4 = 0.04.
TEST_F(SchedulerTest, PrioritiesOrderUpdatesAndTimeScaleScalesDt) {
    std::vector<int> order;
    float seen = 0.0f;
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    engine::Scheduler::instance().scheduleUpdate(a, 5, [&](float) { order.push_back(5); });
    engine::Scheduler::instance().scheduleUpdate(b, -3, [&](float dt) {
        order.push_back(-3);
        seen = dt;
    });
    engine::Scheduler::instance().setTimeScale(0.4f);
    engine::SceneRunner::instance().runFrame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{-3, 5}));
    EXPECT_FLOAT_EQ(seen, 0.04f);
}

// A long step is caught up, not merged: 1.0 / 0.25 gives 4 calls. A repeat count of 2 means one
// call plus two repeats, so the limited callback stops at 3 although ten intervals of 0.1 fit into
// the step.
TEST_F(SchedulerTest, IntervalCallbackFiresOncePerIntervalPassedAndRepeatLimits) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    int every = 0;
    int limited = 0;
    n->schedule(
        "every", [&](float) { ++every; }, 0.25f);
    n->schedule(
        "limited", [&](float) { ++limited; }, 0.1f, 2);
    engine::SceneRunner::instance().runFrame(1.0f);  // one huge step covers four intervals
    EXPECT_EQ(every, 4);
    EXPECT_EQ(limited, 3);
    engine::SceneRunner::instance().runFrame(1.0f);
    EXPECT_EQ(limited, 3);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndDestroyedOwnerNeverRuns) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    int calls = 0;
    n->schedule("self", [&](float) {
        ++calls;
        // Removes the entry while it is being run; the second frame shows that it stays removed.
        n->unschedule("self");
    });
    engine::Node* doomed = engine::Node::create();
    scene_->addChild(doomed);
    int doomedCalls = 0;
    doomed->schedule("x", [&](float) { ++doomedCalls; });
    doomed->removeFromParent();  // last reference: destroyed at the pool drain
    engine::SceneRunner::instance().runFrame(0.016f);
    engine::SceneRunner::instance().runFrame(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

TEST_F(SchedulerTest, ResetForgetsOwnersButKeepsSystemUpdatesSuchAsTheActionRunner) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    int ownerCalls = 0;
    n->schedule("x", [&](float) { ++ownerCalls; });
    auto* moved = engine::Node::create();
    scene_->addChild(moved);
    (void)engine::ActionRunner::instance();  // the runner adds its step on first use, before the reset
    engine::Scheduler::instance().reset();
    // Started after the reset: it only moves if the action runner's step survived it.
    moved->runAction(engine::Move::createTo(0.5f, {100.0f, 0.0f}));
    // 40 frames of 1/60 s make about 0.67 s, enough for the 0.5 s move to finish. Node n is still
    // in the scene, so its silence comes from the reset.
    for (int i = 0; i < 40; ++i)
        engine::SceneRunner::instance().runFrame(1.0f / 60.0f);
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_NEAR(moved->position().x, 100.0f, 1e-3f);
}

}  // namespace

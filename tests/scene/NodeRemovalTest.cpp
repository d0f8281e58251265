// Removing a node from inside the engine's own callbacks: its own action's step, a scheduled callback, a
// listener. What it held stops at once, everything else keeps running in its order.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionRunner.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// An endless action that logs its name at each step and then runs a hook.
class LoggingAction : public Action {
  public:
    static LoggingAction* create(std::vector<std::string>& log, std::string name) {
        auto* action = new LoggingAction(log, std::move(name));
        action->releaseLater();
        return action;
    }
    void step(float) override {
        log_.push_back(name_);
        if (hook)
            hook();
    }
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] Action* clone() const override { return nullptr; }
    std::function<void()> hook;

  private:
    LoggingAction(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    std::vector<std::string>& log_;
    std::string name_;
};

enum class RemovedFrom { OwnActionStep, OwnScheduledCallback, OwnListener, OtherNodesListener };

// Three nodes a, b, c, each with two logging actions (a1 a2 ...), a callback every frame (a.t ...) and a
// key listener (a.k ...). Node b is removed (with cleanup) from one of these places while a key is down.
class NodeRemoval : public testing::TestWithParam<RemovedFrom> {
  protected:
    void SetUp() override {
        SceneRunner::instance().end();
        EventDispatcher::instance().reset();
        baseline_ = RefCounted::liveObjects();
        scene_ = Scene::create();
        SceneRunner::instance().runWithScene(scene_);
        for (const char* name : {"a", "b", "c"}) {
            Node* node = Node::create();
            node->setName(name);
            scene_->addChild(node);
            nodes_.push_back(node);
            const std::string n = name;
            for (const char* which : {"1", "2"}) {
                LoggingAction* action = LoggingAction::create(log_, n + which);
                node->runAction(action);
                actions_.push_back(action);
            }
            node->schedule("tick", [this, n](float) {
                log_.push_back(n + ".t");
                if (n == "b" && hooks_.count("b.t"))
                    hooks_["b.t"]();
            });
            KeyListener* keys = KeyListener::create();
            keys->onKeyDown = [this, n](const std::string&) {
                log_.push_back(n + ".k");
                if (hooks_.count(n + ".k"))
                    hooks_[n + ".k"]();
                return false;
            };
            EventDispatcher::instance().addListener(keys, node);
        }
        ReleasePool::instance().drain();
    }
    void TearDown() override {
        SceneRunner::instance().end();
        EventDispatcher::instance().reset();
        ReleasePool::instance().drain();
        EXPECT_EQ(RefCounted::liveObjects(), baseline_) << "objects leaked";
    }

    // One frame: a key press (listeners hear it front-most first: c, b, a), then the scheduler tick.
    void frame() {
        EventDispatcher::instance().keyDown("Space");
        EventDispatcher::instance().keyUp("Space");
        SceneRunner::instance().runFrame(1.0f / 60.0f);
    }

    Scene* scene_ = nullptr;
    std::vector<Node*> nodes_;
    std::vector<LoggingAction*> actions_;
    std::vector<std::string> log_;
    std::map<std::string, std::function<void()>> hooks_;
    std::int64_t baseline_ = 0;
};

TEST_P(NodeRemoval, WhatTheNodeHeldStopsAndTheRestRunsInOrder) {
    // Removes b while it is in the scene (a hook may run again after b is gone).
    auto removeB = [this] {
        if (Node* b = scene_->childByName("b"))
            b->removeFromParent();
    };
    switch (GetParam()) {
        case RemovedFrom::OwnActionStep:
            actions_[2]->hook = removeB;  // b1
            break;
        case RemovedFrom::OwnScheduledCallback:
            hooks_["b.t"] = removeB;
            break;
        case RemovedFrom::OwnListener:
            hooks_["b.k"] = removeB;
            break;
        case RemovedFrom::OtherNodesListener:
            hooks_["c.k"] = removeB;
            break;
    }
    frame();
    const std::vector<std::string> first = log_;
    log_.clear();
    frame();
    // Node b is gone: freed with its actions, callback and listener.
    EXPECT_EQ(scene_->childByName("b"), nullptr);
    EXPECT_EQ(ActionRunner::instance().totalCount(), 4u);
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 2u);

    // The frame after: only a and c, in the order they were set up.
    EXPECT_EQ(log_, (std::vector<std::string>{"c.k", "a.k", "a1", "a2", "c1", "c2", "a.t", "c.t"}));

    // The frame of the removal: b's part ends where it was removed.
    std::vector<std::string> expected;
    switch (GetParam()) {
        case RemovedFrom::OwnActionStep:
            expected = {"c.k", "b.k", "a.k", "a1", "a2", "b1", "c1", "c2", "a.t", "c.t"};
            break;
        case RemovedFrom::OwnScheduledCallback:
            expected = {"c.k", "b.k", "a.k", "a1", "a2", "b1", "b2", "c1", "c2", "a.t", "b.t", "c.t"};
            break;
        case RemovedFrom::OwnListener:
            expected = {"c.k", "b.k", "a.k", "a1", "a2", "c1", "c2", "a.t", "c.t"};
            break;
        case RemovedFrom::OtherNodesListener:
            expected = {"c.k", "a.k", "a1", "a2", "c1", "c2", "a.t", "c.t"};
            break;
    }
    EXPECT_EQ(first, expected);
}

INSTANTIATE_TEST_SUITE_P(Places, NodeRemoval,
                         testing::Values(RemovedFrom::OwnActionStep, RemovedFrom::OwnScheduledCallback,
                                         RemovedFrom::OwnListener, RemovedFrom::OtherNodesListener),
                         [](const testing::TestParamInfo<RemovedFrom>& info) {
                             switch (info.param) {
                                 case RemovedFrom::OwnActionStep:
                                     return "OwnActionStep";
                                 case RemovedFrom::OwnScheduledCallback:
                                     return "OwnScheduledCallback";
                                 case RemovedFrom::OwnListener:
                                     return "OwnListener";
                                 case RemovedFrom::OtherNodesListener:
                                     return "OtherNodesListener";
                             }
                             return "Unknown";
                         });

// Actions run from inside a step start stepping the next frame, after the ones already running; stopping
// a node's actions from another node's step leaves the others' order as it was.
TEST(ActionRunnerOrder, AddedInAStepRunNextFrameAndStoppingKeepsTheOrder) {
    SceneRunner::instance().end();
    Scene* scene = Scene::create();
    SceneRunner::instance().runWithScene(scene);
    std::vector<std::string> log;
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    LoggingAction* a1 = LoggingAction::create(log, "a1");
    a->runAction(a1);
    b->runAction(LoggingAction::create(log, "b1"));
    a->runAction(LoggingAction::create(log, "a2"));
    bool added = false;
    a1->hook = [&] {
        if (!added)
            b->runAction(LoggingAction::create(log, "b2"));
        added = true;
    };
    SceneRunner::instance().runFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2"}));
    log.clear();
    SceneRunner::instance().runFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(b->runningActionCount(), 2u);

    a1->hook = [&] { b->stopAllActions(); };
    log.clear();
    SceneRunner::instance().runFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(b->runningActionCount(), 0u);
    a1->hook = nullptr;
    b->runAction(LoggingAction::create(log, "b3"));
    log.clear();
    SceneRunner::instance().runFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b3"}));
    SceneRunner::instance().end();
}

// A node outside any tree is kept only by its running actions: stopping them frees it, and the stop
// of its last action is the last thing that touches it.
TEST(ActionRunnerOrder, ANodeKeptOnlyByItsActionsIsFreedWhenTheyStop) {
    ReleasePool::instance().drain();
    const std::int64_t baseline = RefCounted::liveObjects();
    std::vector<std::string> log;
    for (bool byTag : {false, true}) {
        Node* loose = Node::create();
        LoggingAction* first = LoggingAction::create(log, "first");
        first->setTag(7);
        loose->runAction(first);
        LoggingAction* second = LoggingAction::create(log, "second");
        second->setTag(7);
        loose->runAction(second);
        ReleasePool::instance().drain();
        ASSERT_EQ(RefCounted::liveObjects(), baseline + 3);
        if (byTag)
            loose->stopAllActionsByTag(7);
        else
            loose->stopAllActions();
        EXPECT_EQ(RefCounted::liveObjects(), baseline) << (byTag ? "by tag" : "all");
    }
}

}  // namespace

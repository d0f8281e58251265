/*
 * Plays a small parsed timeline on a node tree in a live scene, then checks the values it writes
 * and the order in which its events and last-frame callback fire. The tests start playback first,
 * then run the timeline as an action on the root node and step the scene runner by hand. Callbacks
 * append to one shared list, so a single comparison covers names, order and repeats. The runner,
 * scheduler and release pool are shared by the whole process, so teardown restores them before it
 * counts live objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/Timeline.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Timeline;

// A 30-frame timeline at 60 fps moving "box" from x 0 to 90 (linear) and fading it in by frame 10, with
// events at 0, 15 and 30.
std::shared_ptr<const engine::TimelineData> boxTimeline() {
    // x gains 3 per frame, while opacity has keys only at frames 10 and 20, so frames 0 to 9 lie
    // before its first key. The fixture has no node called ghost, which leaves one track without a
    // target.
    const char* text =
        R"({"format":"quarrion-layout","version":1,"root":{"kind":"node","name":"root","children":[
        {"kind":"node","name":"box"}]},
      "timeline":{"fps":60,"duration":30,"tracks":[
        {"node":"box","property":"position","keyframes":[{"frame":0,"value":[0,5]},{"frame":30,"value":[90,5]}]},
        {"node":"box","property":"opacity","keyframes":[{"frame":10,"value":0},{"frame":20,"value":255}]},
        {"node":"box","property":"visible","keyframes":[{"frame":0,"value":true},{"frame":25,"value":false}]},
        {"node":"ghost","property":"rotation","keyframes":[{"frame":0,"value":5}]}],
       "events":[{"frame":0,"name":"a"},{"frame":15,"name":"b"},{"frame":30,"name":"c"}]}})";
    auto layout = engine::LayoutFileReader::parse("box.csb", text, nullptr);
    return std::make_shared<const engine::TimelineData>(layout->timeline);
}

class TimelineScene : public testing::Test {
  protected:
    void SetUp() override {
        // Taken before the fixture creates anything, so the count in TearDown covers the scene,
        // its nodes and the timelines.
        baseline_ = engine::RefCounted::liveObjects();
        engine::SceneRunner::instance().end();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        root_ = Node::create();
        root_->setName("root");
        box_ = Node::create();
        box_->setName("box");
        // 77 matches neither key of the opacity track, so a write before its first key would show.
        box_->setOpacity(77);
        root_->addChild(box_);
        scene_->addChild(root_);
    }
    void TearDown() override {
        engine::SceneRunner::instance().end();
        engine::Scheduler::instance().setTimeScale(1.0f);
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_);
    }
    // With the default step, one call moves a 60 fps timeline on by one frame at normal speed.
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine::SceneRunner::instance().runFrame(dt);
    }
    Timeline* makeTimeline() {
        Timeline* t = Timeline::create(boxTimeline(), "box.csb");
        t->setLastFrameCallback([this] { seen_.push_back("last"); });
        t->setFrameEventCallback([this](const std::string& name, int) { seen_.push_back(name); });
        return t;
    }

    engine::Scene* scene_ = nullptr;
    Node* root_ = nullptr;
    Node* box_ = nullptr;
    std::vector<std::string> seen_;
    std::int64_t baseline_ = 0;
};

TEST_F(TimelineScene, PlaysOnceToTheLastFrameCallbackAndInterpolates) {
    testsupport::LogCapture log;
    Timeline* t = makeTimeline();
    t->play(0, false);
    root_->runAction(t);
    EXPECT_TRUE(log.contains("\"ghost\"")) << log.joined();
    EXPECT_EQ(box_->opacity(), 77);  // before the opacity track's first keyframe the node keeps its value
    frames(15);
    EXPECT_NEAR(box_->position().x, 45.0f, 1e-3f);
    EXPECT_EQ(box_->opacity(), 128);  // half way from 0 to 255 at frame 15
    EXPECT_TRUE(box_->isVisible());
    // 15 + 40 steps go 25 past frame 30, so anything fired again after the end would appear in the
    // list.
    frames(40);
    EXPECT_EQ(seen_, (std::vector<std::string>{"a", "b", "c", "last"}));
    EXPECT_NEAR(box_->position().x, 90.0f, 1e-3f);
    EXPECT_FALSE(box_->isVisible());
    EXPECT_EQ(root_->runningActionCount(), 0u);  // done: the runner dropped it
}

TEST_F(TimelineScene, LoopsFromTheStartFrameAndHonoursSpeedAndTimeScale) {
    Timeline* t = makeTimeline();
    // Looping returns to 15, not 0, so event "a" never fires here.
    t->play(15, true);
    t->setSpeed(2.0f);
    engine::Scheduler::instance().setTimeScale(0.5f);  // speed 2 at half time: one frame per frame
    root_->runAction(t);
    frames(31);  // 15 → 30, back to 15, 30 again, then 15 once more and one frame
    EXPECT_EQ(seen_, (std::vector<std::string>{"b", "c", "last", "b", "c", "last", "b"}));
    EXPECT_EQ(t->currentFrame(), 16);
    EXPECT_EQ(root_->runningActionCount(), 1u);
}

TEST_F(TimelineScene, StoppingAllActionsFromTheLastFrameCallbackIsSafe) {
    Timeline* t = makeTimeline();
    t->play(0, true);
    // Replaces only the last-frame callback; the event callback from makeTimeline stays and still
    // records a, b and c.
    t->setLastFrameCallback([this] {
        seen_.push_back("last");
        root_->stopAllActions();
        root_->removeFromParent();
    });
    root_->runAction(t);
    // 10 seconds at 60 fps is 600 frames, or 20 passes of 30, all due in one update.
    frames(1, 10.0f);  // one huge step: many passes, but the callback stops it at the first
    EXPECT_EQ(seen_, (std::vector<std::string>{"a", "b", "c", "last"}));
    frames(5);
    EXPECT_EQ(seen_.size(), 4u);
}

}  // namespace

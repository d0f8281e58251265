/*
 * Loads a small armature fixture into the shared data registry and checks what an armature built
 * from it does: its bone tree, playback, blending, callbacks and colours. Most tests share a
 * fixture that puts the armature under an actor in a running scene and steps the scene runner, so
 * time passes through the scheduler and its time scale before it reaches the animation. Two
 * callbacks turn what the animation raises into strings in one list, and the tests compare that
 * list with the exact expected order. The registry, runner, scheduler and release pool are
 * process-wide, so setup and teardown put them back around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace {

using engine::Armature;
using engine::ArmatureDataRegistry;
using engine::Bone;

const std::string kBlob = std::string(QUARRION_TEST_DATA_DIR) + "/armature/blob.csb";

// An armature of the blob fixture in a running scene, stepped through the real frame loop.
class ArmatureScene : public testing::Test {
  protected:
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        ArmatureDataRegistry::instance().clear();
        ASSERT_TRUE(ArmatureDataRegistry::instance().addFileText("armature/blob.csb",
                                                                 testsupport::readTextFile(kBlob)));
        // Counted before the scene, actor and armature exist, so TearDown can demand that the
        // number of live objects comes back to exactly this value.
        baseline_ = engine::RefCounted::liveObjects();
        auto& runner = engine::SceneRunner::instance();
        runner.end();
        scene_ = engine::Scene::create();
        runner.runWithScene(scene_);
        actor_ = engine::Node::create();
        scene_->addChild(actor_);
        armature_ = Armature::create("blob");
        ASSERT_NE(armature_, nullptr);
        actor_->addChild(armature_);
        // Records an event as name@frame/bone, for example "hitEvent@6/arm". The frame in the text
        // is the one the event is placed on; the frame the step reached goes only to lastCurrent_,
        // which keeps the latest.
        armature_->animation().setFrameCallback(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                events_.push_back(name + "@" + std::to_string(origin) + "/" + bone->name());
                lastCurrent_ = current;
            });
        // Records "[type name]". In the expectations below type 0 is a start, 1 the end of a
        // movement that plays once and 2 the end of a pass of a looping one.
        armature_->animation().setMovementCallback([this](Armature*, int type, const std::string& name) {
            std::string event = "[";
            event += std::to_string(type);
            events_.push_back(event + " " + name + "]");
        });
    }
    // The order matters: ending the runner lets go of the scene and draining the pool drops what
    // is still waiting for release, and only then can the live count be compared with the
    // baseline.
    void TearDown() override {
        engine::SceneRunner::instance().end();
        // Some tests slow the shared scheduler to 0.4; without this reset the next test would run
        // in slow motion.
        engine::Scheduler::instance().setTimeScale(1.0f);
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "leaked nodes";
        ArmatureDataRegistry::instance().clear();
    }
    // At the default step, one call of frames(60) is one second before time scale. A movement at
    // 30 fps therefore advances half a frame per runner frame.
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            engine::SceneRunner::instance().runFrame(dt);
    }

    // Plain pointers that hold no reference: the scene tree keeps the actor and the armature
    // alive, so they must not be used once a test has removed them from it.
    engine::Scene* scene_ = nullptr;
    engine::Node* actor_ = nullptr;
    Armature* armature_ = nullptr;
    std::vector<std::string> events_;
    int lastCurrent_ = -1;
    std::int64_t baseline_ = 0;
};

// Nothing has been played yet, so this is the state straight after creation: the root bone hangs
// from the armature itself, each bone shows its first skin and hides the other, and the current
// movement name is empty. An unknown bone name gives null.
TEST_F(ArmatureScene, BuildsBoneHierarchyAndLooksBonesUp) {
    ASSERT_EQ(armature_->bones().size(), 3u);
    Bone* body = armature_->bone("body");
    Bone* arm = armature_->bone("arm");
    ASSERT_TRUE(body && arm);
    EXPECT_EQ(arm->parent(), body);
    EXPECT_EQ(body->parent(), armature_->bone("root"));
    EXPECT_EQ(armature_->bone("root")->parent(), armature_);
    EXPECT_EQ(armature_->bone("tail"), nullptr);
    EXPECT_EQ(arm->zOrder(), 1);
    EXPECT_FLOAT_EQ(arm->position().x, 12.0f);
    ASSERT_EQ(arm->skins().size(), 2u);
    EXPECT_EQ(arm->currentSkin(), arm->skins()[0]);
    EXPECT_FALSE(arm->skins()[1]->isVisible());
    EXPECT_EQ(armature_->animation().movementCount(), 2);
    EXPECT_EQ(armature_->animation().currentMovementName(), "");
}

TEST(Armature, UnknownNameGivesNullWithALogLine) {
    // Emptied first, so that data left by another test cannot answer the lookup.
    ArmatureDataRegistry::instance().clear();
    testsupport::LogCapture log;
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(log.contains("nobody")) << log.joined();
}

TEST(ArmatureDataRegistry, RegisteringIsIdempotentRemovableAndFailuresAreRemembered) {
    auto& registry = ArmatureDataRegistry::instance();
    registry.clear();
    const std::string text = testsupport::readTextFile(kBlob);
    ASSERT_TRUE(registry.addFileText("a.csb", text));
    auto first = registry.armature("blob");
    // Already registered: the new text is not even read.
    EXPECT_TRUE(registry.addFileText("a.csb", "garbage"));
    EXPECT_EQ(registry.armature("blob"), first);
    // Removing the file takes its armatures out of lookup by name, while a handle obtained earlier
    // stays usable.
    registry.removeFile("a.csb");
    EXPECT_EQ(registry.armature("blob"), nullptr);
    EXPECT_NE(first, nullptr);  // still alive for armatures that hold it

    // Capturing starts only now, so the count below covers nothing but the failures. Two attempts
    // at the same bad file give one line, which shows that the second attempt fails without
    // reporting again.
    testsupport::LogCapture log;
    EXPECT_FALSE(registry.addFileText("bad.csb", "{"));
    EXPECT_FALSE(registry.addFileText("bad.csb", "{"));
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_FALSE(registry.addFile("no/such/file.csb"));
    EXPECT_TRUE(log.contains("no/such/file.csb"));
    registry.clear();
}

TEST_F(ArmatureScene, PlayWithDefaultsTakesLoopFromTheData) {
    ASSERT_TRUE(armature_->animation().play("idle"));  // loops in the data, 40 frames at 60 fps
    frames(81);                                        // 81 frames: two passes and one more frame
    // The passes take 40 + 40 + 1 frames. The event on frame 0 fires anew in each pass, so the
    // single extra frame already raises a third "step" after the second "[2 idle]", while
    // "breathe" at 20 is not reached.
    const std::vector<std::string> expected = {"[0 idle]", "step@0/body", "breathe@20/body",
                                               "[2 idle]", "step@0/body", "breathe@20/body",
                                               "[2 idle]", "step@0/body"};
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(armature_->animation().currentFrameIndex(), 1);

    events_.clear();
    ASSERT_TRUE(armature_->animation().play("attack"));  // once, 12 frames at 30 fps
    // Twelve frames at 30 fps need 24 runner frames; the other 36 show that nothing more is raised
    // after the end. The event on the last frame comes before the completion.
    frames(60);
    const std::vector<std::string> once = {"[0 attack]",     "lean@3/body",    "shake1@6/body",
                                           "hitEvent@6/arm", "recover@12/arm", "[1 attack]"};
    EXPECT_EQ(events_, once);
    EXPECT_TRUE(armature_->animation().isComplete());
    EXPECT_FLOAT_EQ(armature_->animation().completion(), 1.0f);

    // Forcing the loop flag overrides the data.
    events_.clear();
    // The second argument is the blend in frames and the third the loop flag: 1 forces looping on,
    // 0 forces it off, and leaving it out takes the data's choice.
    armature_->animation().play("attack", 0, 1);
    frames(48);  // 24 movement frames: two passes
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "[2 attack]"), 2);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "[1 attack]"), 0);
}

TEST_F(ArmatureScene, FrameEventsFireOncePerPassInOrderWhateverTheStep) {
    const std::vector<std::string> expected = {"[0 attack]",     "lean@3/body",    "shake1@6/body",
                                               "hitEvent@6/arm", "recover@12/arm", "[1 attack]"};
    struct Case {
        const char* what;
        float timeScale, speed, dt;
        int frames;
    };
    // Each case moves past frame 12: 40 steps of half a frame give 20, one step of 5 s gives 150,
    // 30 steps at 0.4 x 4 x 0.5 give 24, and 10 steps at 4 x 0.5 give 20. The event list must be
    // the same for all of them.
    const Case cases[] = {
        {"one frame at a time", 1.0f, 1.0f, 1.0f / 60.0f, 40},
        {"one huge step", 1.0f, 1.0f, 5.0f, 1},
        {"speed 4 in slow motion 0.4", 0.4f, 4.0f, 1.0f / 60.0f, 30},
        {"speed 4 at full time", 1.0f, 4.0f, 1.0f / 60.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one armature, so the list is emptied and the movement restarted from
        // frame 0 each time.
        events_.clear();
        engine::Scheduler::instance().setTimeScale(c.timeScale);
        armature_->animation().setSpeedScale(c.speed);
        armature_->animation().play("attack", 0, 0);
        frames(c.frames, c.dt);
        EXPECT_EQ(events_, expected);
    }
    // The last case moves 2 movement frames per step, so its sixth step lands on 12 and raises
    // "recover" there, the last event recorded.
    EXPECT_EQ(lastCurrent_, 12);
    // Slow motion slows the armature: 0.4 time scale, 10 real frames at 60 fps = 4 scaled frames of 1/60 s
    // = 2 movement frames at 30 fps.
    engine::Scheduler::instance().setTimeScale(0.4f);
    armature_->animation().setSpeedScale(1.0f);
    armature_->animation().play("attack", 0, 0);
    frames(10);
    EXPECT_EQ(armature_->animation().currentFrameIndex(), 2);
    EXPECT_NEAR(armature_->animation().completion(), 2.0f / 12.0f, 1e-3f);
}

TEST_F(ArmatureScene, BlendEasesFromThePreviousPoseOverTheBlendTime) {
    Bone* arm = armature_->bone("arm");
    armature_->animation().play("attack", 0, 0);
    frames(12);  // 6 movement frames: the arm is at +60 degrees
    EXPECT_NEAR(arm->rotation(), 60.0f, 1e-3f);
    // idle's blend is 6 frames (at its 60 fps); idle leaves the arm at rest (0 degrees).
    armature_->animation().play("idle");
    // Half of the 6-frame blend has passed, so the arm is midway between the old 60 degrees and
    // the new 0, at 30.
    frames(3);
    EXPECT_NEAR(arm->rotation(), 30.0f, 1e-2f);
    frames(3);
    EXPECT_NEAR(arm->rotation(), 0.0f, 1e-3f);

    armature_->animation().play("attack", 0, 0);
    frames(12);
    // No frame is run before the check, so play itself must apply the new pose when there is no
    // blend.
    armature_->animation().play("idle", 0);  // explicit blend 0: the new pose at once
    EXPECT_NEAR(arm->rotation(), 0.0f, 1e-3f);
}

TEST_F(ArmatureScene, PauseResumeStopAndPoseFollowsKeyframes) {
    auto& anim = armature_->animation();
    anim.play("attack", 0, 0);
    frames(6);  // 3 movement frames: quadIn from -30 towards 60
    Bone* arm = armature_->bone("arm");
    // Frame 3 is halfway between the keys at 0 and 6, and quadIn of 0.5 is 0.25, so the arm has
    // covered a quarter of its 90 degrees: -30 + 22.5 = -7.5.
    EXPECT_NEAR(arm->rotation(), -30.0f + 90.0f * 0.25f, 1e-2f);
    anim.pause();
    frames(20);
    EXPECT_EQ(anim.currentFrameIndex(), 3);
    anim.resume();
    frames(6);
    EXPECT_EQ(anim.currentFrameIndex(), 6);
    EXPECT_EQ(arm->displayIndex(), 1);  // the keyframe at 6 switches the display
    EXPECT_TRUE(arm->skins()[1]->isVisible());
    anim.stop();
    // Emptied after stop, so anything found later was raised by a stopped animation. Stopping
    // raises no completion either, yet the movement's name stays readable.
    events_.clear();
    frames(30);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentMovementName(), "attack");
}

TEST_F(ArmatureScene, ReplacingTheMovementInsideACallbackStopsTheOldEvents) {
    // Replaces the fixture's frame callback, so events here are bare names; the movement callback
    // from SetUp stays in place and still adds its bracketed entries.
    armature_->animation().setFrameCallback([this](Bone*, const std::string& name, int, int) {
        events_.push_back(name);
        if (name == "hitEvent")
            armature_->animation().play("idle", 0, 1);
    });
    armature_->animation().play("attack", 0, 0);
    // Ten seconds at 30 fps is 300 frames, so "recover" and the completion of attack are already
    // due when "hitEvent" switches to idle. Both must be dropped, and the start of idle is not
    // raised until the next frame.
    frames(1, 10.0f);  // one step far past the end of attack
    EXPECT_EQ(events_, (std::vector<std::string>{"[0 attack]", "lean", "shake1", "hitEvent"}));
    EXPECT_EQ(armature_->animation().currentMovementName(), "idle");
    frames(1);
    EXPECT_EQ(events_.back(), "step");
    EXPECT_EQ(events_[events_.size() - 2], "[0 idle]");
}

TEST_F(ArmatureScene, RemovingTheActorInsideAFrameEventIsSafe) {
    // The actor's only owner is the scene, so removing it destroys it at once; the armature must survive
    // until the end of the frame and raise nothing more.
    int calls = 0;
    // The big step makes all four events of attack due at once, so a count of 1 proves that the
    // remaining ones are dropped after the removal. From here on the test looks only at the scene
    // and its own counter, not at the removed nodes.
    armature_->animation().setFrameCallback([&](Bone*, const std::string&, int, int) {
        ++calls;
        actor_->removeFromParent();
    });
    armature_->animation().setMovementCallback([&](Armature*, int, const std::string&) {});
    armature_->animation().play("attack", 0, 0);
    frames(1, 10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene_->childCount(), 0u);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ArmatureScene, ColourAndOpacityCascadeToSkins) {
    Bone* arm = armature_->bone("arm");
    engine::Node* armSkin = arm->skins()[0];
    // Channels multiply as fractions of 255: for the arm's skin that is 255x255, 0x128 and 255x0,
    // giving (255, 0, 0). No frame is run, so the cascade must take effect within the setters.
    armature_->setColor(engine::Color{255, 0, 255});
    armature_->setOpacity(128);
    // The arm's own rest colour (255, 128, 0) multiplies in.
    EXPECT_EQ(armSkin->displayedColor(), (engine::Color{255, 0, 0}));
    EXPECT_EQ(armSkin->displayedOpacity(), 128);
    engine::Node* bodySkin = armature_->bone("body")->skins()[0];
    EXPECT_EQ(bodySkin->displayedColor(), (engine::Color{255, 0, 255}));
}

}  // namespace

/*
 * Drives the actions through whole frames of the scene runner and checks what they leave on their
 * nodes. Most tests attach actions to a node in a running scene, step time with frame() and
 * compare positions, call counts or running-action counts with values worked out by hand. Steps
 * are often far longer than the actions, to show that left-over time passes on to the next step
 * and that nothing runs twice. The easing table calls its function directly and needs no scene.
 * Runner, scheduler, release pool and log sink are shared by the whole process, so tests that
 * alter them must put them back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/actions/ActionRunner.h"
#include "engine/actions/BezierMove.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/actions/Parallel.h"
#include "engine/actions/Place.h"
#include "engine/actions/Progress.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
#include "engine/actions/StopActions.h"
#include "engine/actions/Tint.h"
#include "engine/actions/Visibility.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Absorbs float rounding from summed frame times; the easing test uses tighter limits because it
// sums nothing.
constexpr float kTol = 1e-3f;

// Gives each test a fresh running scene with one child, node_. Both pointers are plain and hold no
// reference, so they are good only while the scene runs.
class ActionsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Ends whatever scene an earlier test may have left running before a new one starts.
        SceneRunner::instance().end();
        scene_ = Scene::create();
        SceneRunner::instance().runWithScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    void TearDown() override {
        // The scheduler outlives the test, so a scale such as 0.4 would otherwise slow every later
        // test.
        Scheduler::instance().setTimeScale(1.0f);
        SceneRunner::instance().end();
    }
    static void frame(float dt) { SceneRunner::instance().runFrame(dt); }

    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

// The frames add up to 2.5 s of real time, which at a scale of 0.4 is exactly the 1 s both actions
// last. The move and the sequence must therefore finish in the same last frame.
TEST_F(ActionsTest, ActionsRunInScaledTime) {
    Scheduler::instance().setTimeScale(0.4f);
    node_->runAction(Move::createBy(1.0f, {100, 0}));
    bool called = false;
    node_->runAction(Sequence::create({Delay::create(1.0f), Callback::create([&] { called = true; })}));

    frame(0.5f);  // 0.2 s of game time
    EXPECT_NEAR(node_->position().x, 20.0f, kTol);
    frame(1.0f);  // 0.6 s
    EXPECT_NEAR(node_->position().x, 60.0f, kTol);
    EXPECT_FALSE(called);
    frame(0.75f);  // 0.9 s
    EXPECT_FALSE(called);
    frame(0.25f);  // 1.0 s: both end
    EXPECT_NEAR(node_->position().x, 100.0f, kTol);
    EXPECT_TRUE(called);
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionsTest, OneHugeStepRunsEveryStepOfASequenceOnceInOrder) {
    std::vector<std::string> calls;
    // Captures the list by reference and the text pointer by value, because the callback runs
    // after this lambda has returned.
    auto note = [&](const char* what) { return Callback::create([&calls, what] { calls.push_back(what); }); };
    node_->runAction(Sequence::create(
        {Move::createTo(1.0f, {50, 40}), note("first"), Delay::create(2.0f), note("second")}));
    // The sequence lasts 3 s, so the move and the delay must each use only their own share of the
    // 1000 s and pass on the rest.
    frame(1000.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_NEAR(node_->position().x, 50.0f, kTol);
    EXPECT_NEAR(node_->position().y, 40.0f, kTol);
    EXPECT_EQ(node_->runningActionCount(), 0u);

    // Nested composites hand their overshoot on the same way.
    calls.clear();
    // Lasts 0.5 + 3 * 0.1 + 0.2 = 1 s. The parallel part must wait for its longer branch, so "d"
    // comes before "e".
    node_->runAction(Sequence::create({
        Sequence::create({note("a"), Delay::create(0.5f)}),
        Repeat::create(Sequence::create({Delay::create(0.1f), note("b")}), 3),
        Parallel::create({note("c"), Sequence::create({Delay::create(0.2f), note("d")})}),
        note("e"),
    }));
    frame(50.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "b", "c", "d", "e"}));
    // A second long step shows that the finished sequence does not start again.
    frame(50.0f);
    EXPECT_EQ(calls.size(), 7u);
}

// The result {8, 9} also fixes the order: the place action, added first, sets {7, 8} and the
// zero-length move then adds {1, 1}. In the other order the node would end at {7, 8}.
TEST_F(ActionsTest, ZeroLengthActionsCompleteInTheFrameTheyStart) {
    int calls = 0;
    node_->runAction(Place::create({7, 8}));
    node_->runAction(Sequence::create(
        {Visibility::createHide(), Callback::create([&] { ++calls; }), Move::createBy(0.0f, {1, 1})}));
    frame(0.0f);
    EXPECT_EQ(node_->position(), (Point{8, 9}));
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsCountAtSmallAndHugeSteps) {
    int small = 0;
    int huge = 0;
    node_->runAction(
        Repeat::create(Sequence::create({Delay::create(0.25f), Callback::create([&] { ++small; })}), 3));
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    // After 0.5 s, rounds have ended at 0.25 s and 0.5 s. The first one ends inside the frame that
    // reaches 0.3 s; if its extra 0.05 s were lost, the second would end only at 0.6 s and the
    // count would be 1.
    EXPECT_EQ(small, 2);
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    // Time now stands at 1.5 s, twice the 0.75 s needed, so a fourth round would show up here.
    EXPECT_EQ(small, 3);

    Node* other = Node::create();
    scene_->addChild(other);
    // The repeated action has no length, so only the count can end the loop, not the time used.
    other->runAction(Repeat::create(Callback::create([&] { ++huge; }), 4));
    other->runAction(Repeat::create(Move::createBy(0.5f, {10, 0}), 3));
    frame(100.0f);
    EXPECT_EQ(huge, 4);
    // Each repetition starts from where the last one ended: 3 * 10 = 30, not 10.
    EXPECT_NEAR(other->position().x, 30.0f, kTol);
    EXPECT_EQ(other->runningActionCount(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesOvershootAndStopsByTag) {
    int rounds = 0;
    Action* forever =
        RepeatForever::create(Sequence::create({Delay::create(0.1f), Callback::create([&] { ++rounds; })}));
    forever->setTag(7);
    node_->runAction(forever);
    // A slow second action with its own tag, there to prove that stopping tag 7 leaves it alone.
    // After about 2.1 s of its 10 s it is still running at the end of the test.
    node_->runAction(Move::createBy(10.0f, {10, 0}))->setTag(8);
    frame(1.05f);  // ten rounds in one frame, half a round carried over
    EXPECT_EQ(rounds, 10);
    // Only 0.05 s is added, so the eleventh round completes only if the earlier half round was
    // kept.
    frame(0.05f);
    EXPECT_EQ(rounds, 11);
    EXPECT_EQ(node_->actionByTag(7), forever);

    node_->stopActionByTag(7);
    frame(1.0f);
    EXPECT_EQ(rounds, 11);
    EXPECT_EQ(node_->actionByTag(7), nullptr);
    EXPECT_NE(node_->actionByTag(8), nullptr);  // other actions keep running
    EXPECT_EQ(node_->runningActionCount(), 1u);
}

// One row of the easing table. The parameter is the exponent for Power, and rows whose curve takes
// none pass 0.
struct EaseCase {
    EaseCurve curve;
    EaseMode mode;
    float parameter;
    float t;
    float expected;
};

TEST(Easing, ValuesAtChosenPoints) {
    // In the Power rows, 0.5 squared gives 0.25 for In, and Out mirrors it as 1 - 0.25 = 0.75.
    // InOut at 0.25 is halfway through its first half: 0.5 * 0.5 squared = 0.125. Back and Elastic
    // leave the range 0 to 1 on purpose.
    const EaseCase cases[] = {
        {EaseCurve::Power, EaseMode::In, 2, 0.5f, 0.25f},
        {EaseCurve::Power, EaseMode::Out, 2, 0.5f, 0.75f},
        {EaseCurve::Power, EaseMode::InOut, 2, 0.25f, 0.125f},
        {EaseCurve::Power, EaseMode::In, 3, 0.5f, 0.125f},
        {EaseCurve::Sine, EaseMode::In, 0, 0.5f, 0.292893f},
        {EaseCurve::Sine, EaseMode::Out, 0, 0.5f, 0.707107f},
        {EaseCurve::Sine, EaseMode::InOut, 0, 0.5f, 0.5f},
        {EaseCurve::Exponential, EaseMode::In, 0, 0.5f, 0.03125f},
        {EaseCurve::Exponential, EaseMode::Out, 0, 0.5f, 0.96875f},
        {EaseCurve::Back, EaseMode::In, 1.70158f, 0.5f, -0.0876975f},
        {EaseCurve::Back, EaseMode::Out, 1.70158f, 0.5f, 1.0876975f},
        {EaseCurve::Bounce, EaseMode::Out, 0, 0.5f, 0.765625f},
        {EaseCurve::Bounce, EaseMode::In, 0, 0.5f, 0.234375f},
        {EaseCurve::Elastic, EaseMode::Out, 0.3f, 0.5f, 1.015625f},
        {EaseCurve::Elastic, EaseMode::In, 0.3f, 0.5f, -0.015625f},
        {EaseCurve::Elastic, EaseMode::Out, 0.5f, 0.25f, 1.176777f},
        {EaseCurve::Elastic, EaseMode::InOut, 0.3f, 0.5f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(easeValue(c.curve, c.mode, c.t, c.parameter), c.expected, 1e-4f)
            << "curve " << static_cast<int>(c.curve) << " mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
    // Every curve starts at 0 and ends at 1 in every mode.
    for (EaseCurve curve : {EaseCurve::Power, EaseCurve::Sine, EaseCurve::Exponential, EaseCurve::Back,
                            EaseCurve::Bounce, EaseCurve::Elastic}) {
        for (EaseMode mode : {EaseMode::In, EaseMode::Out, EaseMode::InOut}) {
            // The curve's own default is used, since one fixed number would not suit an exponent
            // and an overshoot alike.
            const float p = defaultEaseParameter(curve);
            EXPECT_NEAR(easeValue(curve, mode, 0.0f, p), 0.0f, 1e-5f) << static_cast<int>(curve);
            EXPECT_NEAR(easeValue(curve, mode, 1.0f, p), 1.0f, 1e-5f) << static_cast<int>(curve);
        }
    }
}

TEST_F(ActionsTest, EaseAndSpeedReshapeTheInnerTime) {
    node_->runAction(Ease::create(Move::createBy(1.0f, {100, 0}), EaseCurve::Power, EaseMode::In));
    frame(0.5f);
    // Half the time gives 0.5 squared = 0.25 of the way, so leaving out the parameter means an
    // exponent of 2 for Power.
    EXPECT_NEAR(node_->position().x, 25.0f, kTol);
    frame(0.5f);
    EXPECT_NEAR(node_->position().x, 100.0f, kTol);

    Node* other = Node::create();
    scene_->addChild(other);
    // The pointer is kept because the rate changes while the action runs: 0.25 s at rate 2 covers
    // half the move, rate 0 holds it there, and 0.5 s at rate 1 covers the rest.
    Speed* speed = Speed::create(Move::createBy(1.0f, {100, 0}), 2.0f);
    other->runAction(speed);
    frame(0.25f);
    EXPECT_NEAR(other->position().x, 50.0f, kTol);
    speed->setRate(0.0f);
    frame(1.0f);
    EXPECT_NEAR(other->position().x, 50.0f, kTol);
    speed->setRate(1.0f);
    frame(0.5f);
    EXPECT_NEAR(other->position().x, 100.0f, kTol);
    EXPECT_EQ(other->runningActionCount(), 0u);
}

TEST_F(ActionsTest, BezierEndsOnItsEndPointAndPassesTheCurve) {
    node_->setPosition({10, 10});
    // The points count from the start position. At half time the weights are 0.375, 0.375 and
    // 0.125, giving x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75, to which the start {10, 10} is
    // added.
    node_->runAction(BezierMove::createBy(1.0f, {0, 100}, {100, 100}, {100, 0}));
    frame(0.5f);
    EXPECT_NEAR(node_->position().x, 60.0f, kTol);
    EXPECT_NEAR(node_->position().y, 85.0f, kTol);
    // Goes 0.1 s past the end, so the node must stop on the end point and not follow the curve
    // further.
    frame(0.6f);
    EXPECT_NEAR(node_->position().x, 110.0f, kTol);
    EXPECT_NEAR(node_->position().y, 10.0f, kTol);

    // Here the points are absolute, so the node ends on the last one itself, wherever it started.
    node_->runAction(BezierMove::createTo(0.3f, {0, 0}, {-50, 300}, {-20, -30}));
    frame(10.0f);
    EXPECT_NEAR(node_->position().x, -20.0f, kTol);
    EXPECT_NEAR(node_->position().y, -30.0f, kTol);
}

// Four actions on different properties run side by side for the same second, so one pair of frames
// checks the midpoint and the end of each.
TEST_F(ActionsTest, PropertyActionsReachTheirGoals) {
    node_->setRotation(350.0f);
    node_->setScale(1.5f);
    node_->setColor({200, 100, 50});
    node_->runAction(Rotate::createTo(1.0f, 10.0f));  // the short way: +20 degrees
    node_->runAction(Scale::createBy(1.0f, 2.0f));
    node_->runAction(Tint::createBy(1.0f, 100, -150, 10));
    node_->runAction(Fade::createOut(1.0f));
    frame(0.5f);
    // The angle is not wrapped: 350 + 20 ends at 370, not at 10.
    EXPECT_NEAR(node_->rotation(), 360.0f, kTol);
    // Scaling by 2 multiplies the starting 1.5 to reach 3, and halfway between them is 2.25.
    EXPECT_NEAR(node_->scaleX(), 2.25f, kTol);
    // Half of 255 is 127.5, which is rounded up rather than cut off.
    EXPECT_EQ(node_->opacity(), 128);
    frame(0.5f);
    EXPECT_NEAR(node_->rotation(), 370.0f, kTol);
    EXPECT_NEAR(node_->scaleY(), 3.0f, kTol);
    // The sums are 200 + 100 = 300, 100 - 150 = -50 and 50 + 10 = 60; the first two stop at the
    // ends of the channel range.
    EXPECT_EQ(node_->color(), (Color{255, 0, 60}));  // clamped channels
    EXPECT_EQ(node_->opacity(), 0);

    // A blink toggles visibility and leaves it as it found it.
    node_->runAction(Blink::create(1.0f, 2));
    frame(0.1f);
    EXPECT_FALSE(node_->isVisible());
    frame(0.2f);
    EXPECT_TRUE(node_->isVisible());
    frame(0.3f);  // 0.6 s: first half of the second slice
    EXPECT_FALSE(node_->isVisible());
    frame(1.0f);
    EXPECT_TRUE(node_->isVisible());
}

// A minimal node with a percentage, so the progress action can be tested without a real bar
// widget.
class Bar : public Node, public ProgressTarget {
  public:
    static Bar* create() {
        Bar* b = new Bar();
        // Hands the creator's reference to the release pool; after that, being a child of the
        // scene keeps the bar alive.
        b->releaseLater();
        return b;
    }
    void setPercentage(float p) override { percent_ = p; }
    float percentage() const override { return percent_; }

  private:
    // Differs from the 80 the test starts from, so the first check fails if the start value is not
    // written.
    float percent_ = 30.0f;
};

TEST_F(ActionsTest, ProgressDrivesAPercentageNode) {
    Bar* bar = Bar::create();
    scene_->addChild(bar);
    bar->runAction(Progress::createFromTo(1.0f, 80.0f, 50.0f));
    // A frame of zero length must already apply the start value, so the bar does not show its old
    // 30 for a frame.
    frame(0.0f);
    EXPECT_NEAR(bar->percentage(), 80.0f, kTol);
    frame(0.5f);
    EXPECT_NEAR(bar->percentage(), 65.0f, kTol);
    frame(0.5f);
    bar->runAction(Progress::createTo(2.0f, 100.0f));
    frame(1.0f);
    // createTo() starts from the current value, the 50 left by the first action; half of the way
    // to 100 is 75.
    EXPECT_NEAR(bar->percentage(), 75.0f, kTol);

    // On a node without a percentage it does nothing and ends normally.
    node_->runAction(Progress::createTo(0.5f, 100.0f));
    frame(1.0f);
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionsTest, RemoveSelfFreesTheNode) {
    // Objects still waiting for release would be counted in the baseline and vanish later,
    // upsetting the comparison.
    ReleasePool::instance().drain();
    const auto baseline = RefCounted::liveObjects();
    Node* doomed = Node::create();
    scene_->addChild(doomed);
    doomed->addChild(Node::create());
    doomed->runAction(Sequence::create({Delay::create(0.5f), RemoveSelf::create()}));
    // An action that never ends by itself shows that removing the node also drops what is still
    // running on it.
    doomed->runAction(RepeatForever::create(Rotate::createBy(1.0f, 90.0f)));
    frame(0.3f);
    EXPECT_EQ(doomed->parent(), scene_);
    // Passes 0.5 s, so the node is removed and freed in this frame. `doomed` dangles from here on
    // and must not be used.
    frame(0.3f);
    EXPECT_EQ(scene_->childCount(), 1u);  // only node_ is left
    // Counts the node, its child and all their actions: one reference left over anywhere would
    // keep the number above the baseline.
    EXPECT_EQ(RefCounted::liveObjects(), baseline);
    EXPECT_EQ(ActionRunner::instance().totalCount(), 0u);
}

// Three ways to cut a sequence off from within: a callback that stops the node's actions, removal
// of the node, and a stop action inside a repeat. A shared counter sits behind each of them and
// must stay at 0.
TEST_F(ActionsTest, StoppingFromInsideASequenceEndsItSafely) {
    int after = 0;
    node_->runAction(Sequence::create({Callback::createWithNode([](Node* n) { n->stopAllActions(); }),
                                       Callback::create([&] { ++after; })}));
    Node* child = Node::create();
    scene_->addChild(child);
    child->runAction(Sequence::create({RemoveSelf::create(), Callback::create([&] { ++after; })}));
    Node* third = Node::create();
    scene_->addChild(third);
    third->runAction(Repeat::create(
        Sequence::create({Delay::create(0.1f), StopActions::createAll(), Callback::create([&] { ++after; })}),
        5));
    // Far more than the 0.5 s that five rounds need, so the repeat had time to go on if the stop
    // had not ended it.
    frame(10.0f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ActionRunner::instance().totalCount(), 0u);
}

TEST_F(ActionsTest, AReversedSequenceUndoesItAndAClonePlaysAgainElsewhere) {
    node_->setPosition({10, 20});
    node_->setColor({100, 100, 100});
    // Uses relative actions and a delay, which can be reversed. The tint stays within the channel
    // range (150, 50, 100), so nothing is lost to clamping and the way back lands on the exact
    // colour.
    Sequence* there = Sequence::create({
        Move::createBy(0.5f, {30, -10}),
        BezierMove::createBy(0.5f, {0, 50}, {40, 50}, {40, 0}),
        Parallel::create({Rotate::createBy(0.25f, 45.0f), Scale::createBy(0.5f, 2.0f, 4.0f)}),
        Tint::createBy(0.5f, 50, -50, 0),
        Delay::create(0.1f),
    });
    Sequence* back = there->reversed();
    // Stops the test here on failure, because `back` is put into a sequence just below.
    ASSERT_NE(back, nullptr);
    Retained<Sequence> again = there->clone();  // kept past the end of the frame
    node_->runAction(Sequence::create({there, back}));
    // Checks partway: the 0.5 s move is over and the curve has run for 0.2 s, so the node must be
    // away from its start. Otherwise a pair that did nothing at all would pass.
    frame(0.7f);
    EXPECT_FALSE(node_->position() == (Point{10, 20}));
    frame(100.0f);
    EXPECT_NEAR(node_->position().x, 10.0f, kTol);
    EXPECT_NEAR(node_->position().y, 20.0f, kTol);
    EXPECT_NEAR(node_->rotation(), 0.0f, kTol);
    EXPECT_NEAR(node_->scaleX(), 1.0f, kTol);
    EXPECT_NEAR(node_->scaleY(), 1.0f, kTol);
    EXPECT_EQ(node_->color(), (Color{100, 100, 100}));

    Node* other = Node::create();
    scene_->addChild(other);
    // The clone plays on a node at the origin, so the offsets show directly: x = 30 + 40 = 70 and
    // y = -10 + 0 = -10.
    other->runAction(again.get());
    frame(100.0f);
    EXPECT_NEAR(other->position().x, 70.0f, kTol);
    EXPECT_NEAR(other->position().y, -10.0f, kTol);
    EXPECT_NEAR(other->rotation(), 45.0f, kTol);
    EXPECT_NEAR(other->scaleY(), 4.0f, kTol);
    // Only relative actions reverse.
    EXPECT_EQ(Sequence::create({Move::createTo(1.0f, {0, 0})})->reversed(), nullptr);
}

TEST_F(ActionsTest, BadArgumentsGiveNullAndALogLine) {
    int errors = 0;
    // Counts error lines only, so other log levels cannot hide a missing one.
    setLogSink([&](LogLevel level, const std::string&, const std::string&) {
        if (level == LogLevel::Error)
            ++errors;
    });
    // Each row breaks one argument, while the inner actions it needs, such as a 1 s delay, are
    // valid. An error therefore comes from the outer call.
    const Action* results[] = {
        Sequence::create(std::vector<TimedAction*>{}),
        Sequence::create({Delay::create(1.0f), nullptr}),
        Parallel::create({nullptr}),
        Repeat::create(Delay::create(1.0f), 0),
        RepeatForever::create(nullptr),
        Delay::create(-1.0f),
        Move::createBy(std::numeric_limits<float>::quiet_NaN(), {1, 1}),
        Blink::create(1.0f, 0),
        Speed::create(Delay::create(1.0f), -1.0f),
        Ease::create(Delay::create(1.0f), EaseCurve::Power, EaseMode::In, 0.0f),
        Ease::create(nullptr, EaseCurve::Sine, EaseMode::Out),
        Callback::create(std::function<void()>{}),
    };
    // The sink refers to the local `errors`, so it must be removed before the test returns.
    setLogSink({});
    for (std::size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], nullptr) << "case " << i;
    // Equal totals mean one error line per rejected call, with none repeated by an inner check.
    EXPECT_EQ(errors, static_cast<int>(std::size(results)));
}

}  // namespace

/*
 * Runs timed actions on nodes of a test scene and compares what they leave on the node, such as
 * text, percentage, speed, rotation or position, with values worked out by hand. A test attaches a
 * node with add(), starts an action on it and moves the clock on with gameTime(), which takes
 * seconds as the action counts them. The time scale and the random seed are shared state: the
 * fixture sets the scale before each test, and the scatter tests seed the generator before they
 * create an action.
 */
#include <cmath>
#include <string>

#include "ActorWorld.h"
#include "YvLib/YvArmSpeedAction.h"
#include "YvLib/YvDynamicLabel.h"
#include "YvLib/YvLoadingBarFromTo.h"
#include "YvLib/YvProgressTo.h"
#include "YvLib/YvRotateWithAction.h"
#include "YvLib/YvScatterAction.h"
#include "YvLib/YvShakeAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/scene/Label.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressWidget.h"
#include "engine/ui/TextWidget.h"

namespace {

using namespace engine;

// Every action runs under a time scale of 0.5: a frame of 2·dt is dt of game time.
class TimedActionsTest : public ActorWorld {
  protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Scheduler::instance().setTimeScale(0.5f);
    }
    // Doubling cancels the scale: gameTime(0.3f) passes 0.6 to frame(), of which 0.3 reaches the
    // action. An action that ignored the scale would run twice as fast and miss the expected
    // values.
    static void gameTime(float seconds) { frame(seconds * 2.0f); }
    // Hands the node back with its own type, so that creating and attaching fit in one expression.
    template <typename T>
    T* add(T* node) {
        scene_->addChild(node);
        return node;
    }
};

TEST_F(TimedActionsTest, DynamicLabelCountsOnEveryTextKind) {
    Node* labels[] = {add(Label::create("x", 20.0f)), add(BitmapFontLabel::create("x", "font/hit.fnt")),
                      add(TextWidget::create("x")), add(BitmapTextWidget::create("x", "font/hit.fnt"))};
    for (Node* label : labels) {
        SCOPED_TRACE(label->kind());
        label->runAction(YvDynamicLabel::create(1.0f, 10, 3));
        // The steps add up. After 0.3 s the count is 10 - 7 * 0.3 = 7.9 and shows as 8, so it is
        // not cut down to 7; another 0.7 s completes the second and gives 3.
        const struct {
            float step;
            const char* text;
        } samples[] = {{0.0f, "10"}, {0.3f, "8"}, {0.7f, "3"}};
        for (const auto& s : samples) {
            gameTime(s.step);
            EXPECT_EQ(dynamic_cast<LabelText*>(label)->text(), s.text);
        }
    }
    // A node without text is left alone; the count still runs.
    Node* plain = add(Node::create());
    // At half the duration the value is 0 + 100 * 0.5 = 50. The action is still running then, so
    // the node keeps it alive for the read through this pointer.
    auto* count = YvDynamicLabel::create(1.0f, 0, 100);
    plain->runAction(count);
    gameTime(0.5f);
    EXPECT_EQ(count->value(), 50);
    EXPECT_FALSE(YvDynamicLabel::setNodeText(plain, "1"));
}

TEST_F(TimedActionsTest, DynamicLabelCopiesAndReverses) {
    auto* label = add(TextWidget::create("x"));
    Retained<YvDynamicLabel> forward(YvDynamicLabel::create(1.0f, 2, 12));  // kept over the frames
    // The reversed action swaps the ends and counts from 12 down to 2; the frame of zero length
    // shows its start value.
    label->runAction(forward->reversed());
    gameTime(0.0f);
    EXPECT_EQ(label->text(), "12");
    gameTime(1.0f);
    EXPECT_EQ(label->text(), "2");
    // The copy counts upwards again from 2, which shows that reversing left the original's ends
    // alone.
    label->runAction(forward->clone());
    gameTime(1.0f);
    EXPECT_EQ(label->text(), "12");
}

TEST_F(TimedActionsTest, LoadingBarMovesBetweenItsTwoPercentages) {
    auto* bar = add(LoadingBar::create("", 10.0f));
    // The bar may also move downwards: halfway through the 2 s it stands at 80 - 30 * 0.5 = 65.
    bar->runAction(YvLoadingBarFromTo::create(2.0f, 80.0f, 50.0f));
    gameTime(0.0f);
    EXPECT_FLOAT_EQ(bar->percent(), 80.0f);
    gameTime(1.0f);
    EXPECT_NEAR(bar->percent(), 65.0f, 1e-3f);
    gameTime(1.0f);
    EXPECT_FLOAT_EQ(bar->percent(), 50.0f);

    // The assertion counter keeps running between calls, so the check takes the difference and
    // earlier assertions do not disturb it.
    const long before = assertionCount();
    EXPECT_EQ(YvLoadingBarFromTo::create(1.0f, 0.0f, 1.0f)->reversed(), nullptr);
    EXPECT_EQ(assertionCount() - before, 1);
    EXPECT_EQ(lastAssertion(), "reverse() not supported in YvLoadingBarFromTo");
}

TEST_F(TimedActionsTest, ProgressToMovesFromTheCurrentValueAndCountsSecondsDown) {
    auto* dial = add(ProgressWidget::create("", ProgressType::Radial));
    // The action is given an end value but no start value, so the dial's percentage must be set
    // before the action starts.
    dial->setPercentage(100.0f);
    auto* label = add(TextWidget::create(""));
    dial->runAction(YvProgressTo::create(4.0f, 0.0f, label));
    gameTime(0.0f);
    EXPECT_EQ(label->text(), "4.0");
    EXPECT_FLOAT_EQ(dial->percentage(), 100.0f);
    // With 3 of 4 s gone the dial has lost 75 of its 100 percent, and the label shows the one
    // second that is left.
    gameTime(3.0f);
    EXPECT_EQ(label->text(), "1.0");
    EXPECT_NEAR(dial->percentage(), 25.0f, 1e-3f);
    gameTime(1.0f);
    EXPECT_EQ(label->text(), "0.0");
    EXPECT_FLOAT_EQ(dial->percentage(), 0.0f);

    EXPECT_EQ(YvProgressTo::create(1.0f, 5.0f, nullptr)->reversed(), nullptr);
    EXPECT_EQ(lastAssertion(), "reverse() not supported in YvProgressTo");
}

TEST_F(TimedActionsTest, ArmatureSpeedRampsOnArmaturesOnly) {
    ArmatureDataRegistry::instance().addFile("guge/kelm_hero_1.csb");
    Armature* armature = add(Armature::create("kelm_hero_1"));
    // Fatal on purpose, because the lines below dereference the armature.
    ASSERT_NE(armature, nullptr);
    armature->animation().setSpeedScale(1.0f);
    armature->runAction(YvArmSpeedAction::create(1.0f, 0.2f));
    gameTime(0.0f);
    gameTime(0.5f);
    // Halfway from 1.0 to 0.2 the scale is 1.0 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(armature->animation().speedScale(), 0.6f, 1e-4f);
    gameTime(0.5f);
    EXPECT_FLOAT_EQ(armature->animation().speedScale(), 0.2f);

    Node* plain = add(Node::create());
    const long before = assertionCount();
    // On a node that is no armature the action raises one assertion, not one per frame, and is
    // gone from the node once its second has passed (0.5 + 0.6 s).
    plain->runAction(YvArmSpeedAction::create(1.0f, 0.2f));
    gameTime(0.5f);
    gameTime(0.6f);
    EXPECT_EQ(assertionCount() - before, 1);
    EXPECT_EQ(lastAssertion(), "YvArmSpeedAction must run on an armature");
    EXPECT_EQ(plain->runningActionCount(), 0u);
}

TEST_F(TimedActionsTest, RotateWithPointsAlongThePathAndKeepsItWhenStill) {
    struct Case {
        const char* what;
        Point by;  // the inner move over 1 s; (0, 0): a delay that does not move the node
        float expected;
    };
    // The expected angle is -atan(dy / dx) in degrees: (100, -100) gives 45 and (100, 100) gives
    // -45. Only the slope counts, so left and down gives -45 just like right and up. A vertical
    // move gives 90 or -90.
    const Case cases[] = {
        {"right and down", {100, -100}, 45.0f},  {"right and up", {100, 100}, -45.0f},
        {"left and down", {-100, -100}, -45.0f}, {"straight up", {0, 100}, -90.0f},
        {"straight down", {0, -100}, 90.0f},     {"not moving", {0, 0}, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* arrow = add(Node::create());
        // The still case must keep this angle. With no movement dx and dy are both 0, and dividing
        // them would give NaN, hence the extra check below.
        arrow->setRotation(30.0f);
        // The cast gives both branches of the conditional one common pointer type.
        TimedAction* inner = (c.by == Point{0, 0}) ? static_cast<TimedAction*>(Delay::create(1.0f))
                                                   : Move::createBy(1.0f, c.by);
        arrow->runAction(YvRotateWithAction::create(inner));
        gameTime(0.0f);
        gameTime(0.25f);
        EXPECT_NEAR(arrow->rotation(), c.expected, 0.01f);
        EXPECT_FALSE(std::isnan(arrow->rotation()));
        gameTime(0.75f);
        EXPECT_EQ(arrow->runningActionCount(), 0u) << "finished with its inner action";
        EXPECT_NEAR(arrow->position().x, c.by.x, 1e-3f);
    }
    // Inside a sequence the wrapper is driven by its elapsed fraction and still turns the node.
    Node* arrow = add(Node::create());
    arrow->runAction(
        Sequence::create({Delay::create(0.1f), YvRotateWithAction::create(Move::createBy(1.0f, {0, 50}))}));
    // One frame of 0.5 s passes the whole 0.1 s delay and goes 0.4 s into the move.
    gameTime(0.5f);
    EXPECT_NEAR(arrow->rotation(), -90.0f, 0.01f);
    EXPECT_EQ(YvRotateWithAction::create(nullptr), nullptr);
}

TEST_F(TimedActionsTest, ShakeStaysWithinItsStrengthAndReturnsToStartWhenStopped) {
    Node* layer = add(Node::create());
    layer->setPosition(100.0f, 200.0f);
    // The two strengths bound x and y separately. The 20 frames below last about 0.33 s of the 1
    // s, so the shake is still running when it is stopped.
    layer->runAction(YvShakeAction::createWithStrength(1.0f, 10.0f, 4.0f));
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        gameTime(1.0f / 60.0f);
        const Point p = layer->position();
        EXPECT_LE(std::fabs(p.x - 100.0f), 10.0f);
        EXPECT_LE(std::fabs(p.y - 200.0f), 4.0f);
        // Without this flag an action that never moved the node would pass the bounds above.
        moved = moved || p != Point{100.0f, 200.0f};
    }
    EXPECT_TRUE(moved);
    layer->stopAllActions();  // stopped early, wherever the last offset put it
    EXPECT_EQ(layer->position(), (Point{100.0f, 200.0f}));

    layer->runAction(YvShakeAction::create(0.2f, 6.0f));
    gameTime(0.25f);  // ends on its own
    EXPECT_EQ(layer->position(), (Point{100.0f, 200.0f}));
    EXPECT_EQ(YvShakeAction::create(1.0f, 1.0f)->clone(), nullptr);
}

// The decay speed is drawn in [4.5, 6): below about 5.10 a height of 300 makes 2 hops, above it 1.
TEST_F(TimedActionsTest, ScatterHopCountAndDurationFollowTheDecayDraw) {
    // Indexed by hop count, so slot 0 stays unused.
    int seenHops[3] = {0, 0, 0};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding comes before create(), which already makes the draws: speed, hops and distance
        // are read without running the action.
        Random::seed(seed);
        YvScatterAction* scatter = YvScatterAction::create(300.0f, 40.0f, 120.0f, 0.0f);
        const float speed = scatter->decaySpeed();
        ASSERT_GE(speed, 4.5f);
        ASSERT_LT(speed, 6.0f);
        const int hops = speed < 5.1f ? 2 : 1;
        EXPECT_EQ(scatter->bounceCount(), hops) << "decay speed " << speed;
        // The decay speed is not in this formula: the duration is about 1.074 s for each draw.
        EXPECT_NEAR(scatter->duration(), 300.0f / (0.9798f * 285.0f), 1e-4f);
        // The distance may point to either side, so its size is checked: between 100 and 260.
        EXPECT_NEAR(std::fabs(scatter->horizontalDistance()), 300.0f - 120.0f, 80.0f);
        ++seenHops[scatter->bounceCount()];
    }
    // Shows that the 40 seeds reached both hop counts, so neither branch above went untested.
    EXPECT_GT(seenHops[1], 0);
    EXPECT_GT(seenHops[2], 0);
}

TEST_F(TimedActionsTest, ScatterBouncesSpinsAndCarriesOutsideMovesOver) {
    struct Case {
        float spin;
    };
    for (const Case c : {Case{0.0f}, Case{8.0f}}) {
        SCOPED_TRACE(c.spin);
        Random::seed(3);
        Node* coin = add(Node::create());
        coin->setPosition(500.0f, 128.0f);
        // Retained because the distance is read again after the action has ended and the node has
        // let go of it.
        Retained<YvScatterAction> scatter(YvScatterAction::create(300.0f, 40.0f, 120.0f, c.spin));
        coin->runAction(scatter.get());
        // Degrees turned per update, not per second. A distance of 200 with spin 8 would give 200
        // / 25 + 8 = 16; with spin 0 the coin does not turn at all, whatever the distance.
        const float step = c.spin != 0.0f ? scatter->horizontalDistance() / 25.0f + c.spin : 0.0f;
        const int hops = scatter->bounceCount();
        int updates = 0;
        int landings = 0;
        float lastY = 128.0f;
        bool rising = false;
        // The limit of 200 updates ends the loop if the action never finishes.
        while (coin->runningActionCount() > 0 && updates < 200) {
            gameTime(1.0f / 60.0f);
            ++updates;
            if (updates == 10)
                coin->setPosition(coin->position() + Point{0.0f, 50.0f});  // the map lifts the coin
            // The lift is taken off again from the tenth update on, so the jump of 50 is not
            // mistaken for a rise.
            const float y = coin->position().y - (updates >= 10 ? 50.0f : 0.0f);
            if (y > lastY + 0.01f)
                rising = true;
            else if (rising && y < lastY - 0.01f) {
                // A hop is counted at the first drop after a rise. Clearing the flag makes the
                // rest of that fall count no further.
                rising = false;
                ++landings;
            }
            lastY = y;
            EXPECT_NEAR(coin->rotation(), step * static_cast<float>(updates), 1e-2f);
        }
        EXPECT_EQ(landings, hops);
        EXPECT_NEAR(coin->position().x, 500.0f + scatter->horizontalDistance(), 1e-2f);
        EXPECT_NEAR(coin->position().y, 128.0f + 50.0f, 1.5f) << "back on the lifted base line";
    }
}

}  // namespace

// The keyboard and controller focus: which button each direction reaches, the cycle order, presses that go
// through the widget's own touch path, the back button, pop-up scopes and scroll views.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PlainScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace {

using namespace engine;

// Drives the focus navigator with simulated keys, controller input and touches, and checks where
// the focus lands and which buttons get pressed. Input enters at EventDispatcher, InputBindings
// turns it into action names, and the navigator either acts on an action or lets it go on to a
// listener behind it. The tests read two logs: log_ holds the touch phases the buttons received,
// heard_ the actions that got past the navigator. Dispatcher, bindings, navigator and scene runner
// are singletons, so the fixture resets them around each test.
std::vector<ActionBinding> navigationKeys() {
    // One action may have several sources, and the tests use that: Return, Space and the pad's "a"
    // all confirm. For the stick, 0.5 is the deflection at which nav_right counts as pressed.
    return {
        {"nav_up", {InputSource::key(SDL_SCANCODE_UP)}, ""},
        {"nav_down", {InputSource::key(SDL_SCANCODE_DOWN)}, ""},
        {"nav_left", {InputSource::key(SDL_SCANCODE_LEFT)}, ""},
        {"nav_right",
         {InputSource::key(SDL_SCANCODE_RIGHT), InputSource::button("dpright"),
          InputSource::axis("leftx", 0.5f)},
         ""},
        {"nav_next", {InputSource::key(SDL_SCANCODE_TAB)}, ""},
        {"ok",
         {InputSource::key(SDL_SCANCODE_RETURN), InputSource::key(SDL_SCANCODE_SPACE),
          InputSource::button("a")},
         ""},
        {"cancel", {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::button("b")}, ""},
    };
}

// A running scene with a 3 x 3 grid of 80 x 60 buttons named "r<row>c<col>", row 0 at the top: centres at
// x = 200, 400, 600 and y = 500, 350, 200. Every button logs "<name>:<phase>".
class FocusNavigatorTest : public testing::Test {
  protected:
    void SetUp() override {
        // Singletons outlive a test, so whatever an earlier one left behind goes before the new
        // scene is set up.
        SceneRunner::instance().end();
        EventDispatcher::instance().reset();
        FocusNavigator::instance().reset();
        InputBindings::instance().setDefaults(navigationKeys());
        // These names must match the ones in navigationKeys(), since the action name is the link
        // between a key and what the navigator does.
        FocusNavigator::instance().install(
            {"nav_up", "nav_down", "nav_left", "nav_right", "nav_next", "", "ok", "cancel"});
        scene_ = Scene::create();
        SceneRunner::instance().runWithScene(scene_);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                grid_[row][col] =
                    addButton(scene_, name(row, col), {200.0f + 200.0f * col, 500.0f - 150.0f * row});
        }
        // Something behind the navigator, to see which actions it lets through.
        behind_ = ActionListener::create();
        // Returning true takes the action, so an entry in heard_ means that the navigator had let
        // it through.
        behind_->onActionDown = [this](const std::string& a) {
            heard_.push_back(a);
            return true;
        };
        EventDispatcher::instance().addListener(behind_, 10);
    }
    void TearDown() override {
        // The navigator is reset while the scene's buttons still exist, and the pool is drained
        // last, when the scene and the listener have been let go.
        FocusNavigator::instance().reset();
        SceneRunner::instance().end();
        EventDispatcher::instance().reset();
        InputBindings::instance().setDefaults({});
        ReleasePool::instance().drain();
    }

    static std::string name(int row, int col) {
        std::string out = "r";
        out += std::to_string(row);
        out += 'c';
        out += std::to_string(col);
        return out;
    }

    // The returned pointer is borrowed: the button lives as long as its parent keeps it. Touch has
    // to be switched on here, because the navigator passes over a button without it.
    Button* addButton(Node* parent, const std::string& buttonName, Point centre) {
        Button* b = Button::create();
        b->setName(buttonName);
        b->setContentSize({80, 60});
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(centre);
        b->setTouchEnabled(true);
        // Phase 0 is the start of a press, 2 a release on the button and 3 a cancel, so a full
        // press of r1c2 logs "r1c2:0" and "r1c2:2".
        b->setTouchCallback([this](Widget* w, int phase) {
            std::string entry = w->name();
            entry += ':';
            entry += std::to_string(phase);
            log_.push_back(entry);
        });
        parent->addChild(b);
        return b;
    }

    // Goes in by key name at the dispatcher, so a tap exercises the binding as well as the
    // navigator.
    static void tap(const char* key) {
        EventDispatcher::instance().keyDown(key);
        EventDispatcher::instance().keyUp(key);
    }
    // Gives an empty name while the focus is hidden, even if the navigator still remembers a
    // button.
    static std::string focused() { return FocusNavigator::instance().focusedName(); }

    Scene* scene_ = nullptr;
    Button* grid_[3][3] = {};
    ActionListener* behind_ = nullptr;
    std::vector<std::string> log_;
    std::vector<std::string> heard_;
};

TEST_F(FocusNavigatorTest, EachDirectionReachesTheNearestButtonThatWay) {
    struct Case {
        const char* what;
        const char* from;
        const char* key;
        const char* expected;
    };
    // Straight distance alone does not decide. From r0c0 to the right, r1c1 is 200 across and 150
    // down, 250 points away, yet r0c2 wins at 400 because it lies in the same row. From r1c1
    // upwards, r0c0 and r0c2 are both 200 aside and 150 up, so reading order settles it.
    const Case cases[] = {
        {"right in the row", "r1c1", "Right", "r1c2"},
        {"left in the row", "r1c1", "Left", "r1c0"},
        {"up the column", "r1c0", "Up", "r0c0"},
        {"up past a disabled one: the nearer of two equals, in reading order", "r1c1", "Up", "r0c0"},
        {"down the column", "r1c1", "Down", "r2c1"},
        {"nothing further right stays", "r1c2", "Right", "r1c2"},
        {"nothing further up stays", "r0c0", "Up", "r0c0"},
        {"a disabled neighbour is passed over", "r0c0", "Right", "r0c2"},
        {"a hidden neighbour is passed over, the nearer row wins", "r2c1", "Right", "r1c2"},
        {"touches off: passed over", "r1c0", "Down", "r2c1"},
    };
    // Three different ways to drop out of the candidates: disabled, deaf to touches, hidden.
    grid_[0][1]->setEnabled(false);
    grid_[2][0]->setTouchEnabled(false);
    grid_[2][2]->setVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Widget* from = dynamic_cast<Widget*>(scene_->findByName(c.from));
        // Setting the focus also shows it, so the tap that follows really moves; from a hidden
        // focus it would be spent on showing. It also keeps the cases independent of each other.
        ASSERT_TRUE(FocusNavigator::instance().setFocus(from));
        tap(c.key);
        EXPECT_EQ(focused(), c.expected);
    }
    // Not candidates at all.
    for (Widget* w : {static_cast<Widget*>(grid_[0][1]), static_cast<Widget*>(grid_[2][0]),
                      static_cast<Widget*>(grid_[2][2])})
        EXPECT_FALSE(FocusNavigator::instance().setFocus(w)) << w->name();
    // This includes the presses at the edge of the grid, where the focus stayed put: they are used
    // up too.
    EXPECT_TRUE(heard_.empty()) << "the navigator took every direction";
}

TEST_F(FocusNavigatorTest, FirstKeyShowsTheFocusOnTheMainButtonAndATouchHidesIt) {
    grid_[2][1]->setMainButton(true);
    EXPECT_EQ(focused(), "") << "hidden until a key is used";
    // A rectangle of zero width is how the navigator says that there is no frame to draw.
    EXPECT_TRUE(FocusNavigator::instance().frameRect().size.width == 0.0f);
    tap("Right");
    EXPECT_EQ(focused(), "r2c1") << "the first press only shows the focus";
    // r2c1 is centred at (400, 200) and measures 80 x 60, so its lower left corner is (360, 170).
    // The padding is added on each side, hence twice in the width and height.
    const Rect frame = FocusNavigator::instance().frameRect();
    const float pad = FocusNavigator::kFramePadding;
    EXPECT_FLOAT_EQ(frame.minX(), 360.0f - pad);
    EXPECT_FLOAT_EQ(frame.minY(), 170.0f - pad);
    EXPECT_FLOAT_EQ(frame.size.width, 80.0f + 2 * pad);
    EXPECT_FLOAT_EQ(frame.size.height, 60.0f + 2 * pad);
    tap("Right");
    EXPECT_EQ(focused(), "r2c2");

    // The point lies clear of the grid, whose last column ends at x = 640 and whose top row ends
    // at y = 530. The touch hides the focus without pressing anything.
    EventDispatcher::instance().touchBegan(0, {1000, 700});
    EventDispatcher::instance().touchEnded(0, {1000, 700});
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(FocusNavigator::instance().frameRect().size.width == 0.0f);
    // Had this press moved the focus, it would have gone on to r1c2.
    tap("Up");
    EXPECT_EQ(focused(), "r2c2") << "shown again where it was";
    EXPECT_TRUE(log_.empty()) << "moving presses nothing";
}

TEST_F(FocusNavigatorTest, TabCyclesInReadingOrderAndWrapsShiftTabGoesBack) {
    // Leaves eight usable buttons, so the eighth Tab after the opening one comes back to r0c0.
    grid_[1][1]->setEnabled(false);
    tap("Tab");  // shows it on the first in reading order
    std::vector<std::string> order{focused()};
    for (int i = 0; i < 8; ++i) {
        tap("Tab");
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r1c0", "r1c2", "r2c0", "r2c1", "r2c2",
                                               "r0c0"}));
    // Shift is bound to no action here; it only turns the direction of Tab while held. The focus
    // stands on r0c0, so the first step back wraps to the last button.
    EventDispatcher::instance().keyDown("Left Shift");
    tap("Tab");
    EXPECT_EQ(focused(), "r2c2") << "Shift+Tab wraps backwards";
    tap("Tab");
    EXPECT_EQ(focused(), "r2c1");
    EventDispatcher::instance().keyUp("Left Shift");
}

TEST_F(FocusNavigatorTest, ConfirmPressesTheFocusOnceThroughItsOwnTouchPath) {
    ASSERT_TRUE(FocusNavigator::instance().setFocus(grid_[1][2]));
    // Key down and key up are sent apart so that the state between them can be checked; tap()
    // would hide it.
    EventDispatcher::instance().keyDown("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r1c2:0"}));
    EXPECT_TRUE(grid_[1][2]->isHighlighted()) << "held like a finger: the pressed look shows";
    EventDispatcher::instance().keyUp("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r1c2:0", "r1c2:2"}));
    EXPECT_FALSE(grid_[1][2]->isHighlighted());

    log_.clear();
    tap("Space");
    EXPECT_EQ(log_, (std::vector<std::string>{"r1c2:0", "r1c2:2"})) << "Space is bound to the same action";

    // Moving away with the key held cancels the press; a touch does too.
    log_.clear();
    // The focus is on r1c2. Left cancels the held press with phase 3 and moves to r1c1, and the
    // release of Return that follows must add no phase 2.
    EventDispatcher::instance().keyDown("Return");
    tap("Left");
    EventDispatcher::instance().keyUp("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r1c2:0", "r1c2:3"}));
    log_.clear();
    EventDispatcher::instance().keyDown("Return");
    // This touch hits no button either. It cancels the press on r1c1, where the last move left the
    // focus.
    EventDispatcher::instance().touchBegan(3, {1200, 700});
    EventDispatcher::instance().keyUp("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r1c1:0", "r1c1:3"}));
    EXPECT_TRUE(heard_.empty());
}

TEST_F(FocusNavigatorTest, AFocusedOrPressedButtonThatGoesAwayIsForgotten) {
    // Names the button that takes over when the focused one disappears.
    grid_[1][1]->setMainButton(true);
    ASSERT_TRUE(FocusNavigator::instance().setFocus(grid_[0][2]));
    EventDispatcher::instance().keyDown("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r0c2:0"}));
    // Removed and freed while focused and held: the release presses nothing, the focus goes to the main one.
    grid_[0][2]->removeFromParent();
    // Drops references still waiting in the pool, so the navigator has to cope with a button that
    // no longer exists and not merely with one outside the scene.
    ReleasePool::instance().drain();
    EventDispatcher::instance().keyUp("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r0c2:0", "r0c2:3"})) << "its touch was cancelled as it left";
    EXPECT_EQ(focused(), "r1c1");
    tap("Up");
    EXPECT_EQ(focused(), "r0c1");

    // Switched off for a while it keeps the focus, and a press on it does nothing; hidden, it hands the
    // focus to the nearest button.
    log_.clear();
    // Keeping the focus and gaining it follow different rules: setFocus refuses a disabled button,
    // but one disabled while focused holds on to it.
    grid_[0][1]->setEnabled(false);
    EXPECT_EQ(focused(), "r0c1");
    tap("Return");
    EXPECT_TRUE(log_.empty());
    // Enabled again first, so that being hidden is the one reason left for losing the focus.
    grid_[0][1]->setEnabled(true);
    grid_[0][1]->setVisible(false);
    EXPECT_EQ(focused(), "r1c1") << "150 points below, nearer than r0c0 200 points aside";
}

TEST_F(FocusNavigatorTest, AControllerMovesWithTheDpadOrTheStickAndPressesWithAAndB) {
    EventDispatcher& input = EventDispatcher::instance();
    grid_[2][2]->setBackButton(true);
    ASSERT_TRUE(FocusNavigator::instance().setFocus(grid_[0][0]));
    input.controllerButton(-1, "dpright", true);
    input.controllerButton(-1, "dpright", false);
    EXPECT_EQ(focused(), "r0c1");
    // The stick moves once per push past half way, not once per frame it is held.
    input.controllerAxis(-1, "leftx", 0.6f);
    // 0.6 crossed the threshold of 0.5 and counted as a press; 0.9 is the same push continued.
    input.controllerAxis(-1, "leftx", 0.9f);
    EXPECT_EQ(focused(), "r0c2");
    // Returning to the centre releases the action before the buttons are tried.
    input.controllerAxis(-1, "leftx", 0.0f);
    input.controllerButton(-1, "a", true);
    input.controllerButton(-1, "a", false);
    input.controllerButton(-1, "b", true);
    input.controllerButton(-1, "b", false);
    // "a" pressed r0c2, which has the focus, while "b" pressed the marked r2c2 without the focus
    // having to go there.
    EXPECT_EQ(log_, (std::vector<std::string>{"r0c2:0", "r0c2:2", "r2c2:0", "r2c2:2"}));
    EXPECT_TRUE(heard_.empty());
}

TEST_F(FocusNavigatorTest, ConfirmWhileHiddenPressesTheMainButtonOrOnlyShows) {
    tap("Return");
    EXPECT_TRUE(log_.empty()) << "no main button: the first confirm only shows the focus";
    EXPECT_EQ(focused(), "r0c0");

    // The navigator had shown the focus on r0c0, but once hidden again the main button takes
    // precedence over that remembered place.
    FocusNavigator::instance().hide();
    grid_[2][2]->setMainButton(true);
    // With a main button a single confirm is enough: it shows the focus and presses at once.
    tap("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"r2c2:0", "r2c2:2"}));
    EXPECT_EQ(focused(), "r2c2");
}

TEST_F(FocusNavigatorTest, BackPressesTheMarkedButtonElseGoesThrough) {
    tap("Escape");
    EXPECT_EQ(heard_, (std::vector<std::string>{"cancel"})) << "no back button: the action goes on";
    EXPECT_TRUE(log_.empty());

    // Without a main button the focus opens on the first button that is not the way back.
    heard_.clear();
    grid_[0][0]->setBackButton(true);
    // The focus is still hidden, so Down does not move; it opens the focus, skipping r0c0 because
    // that is the back button.
    tap("Down");
    EXPECT_EQ(focused(), "r0c1");
    grid_[0][0]->setBackButton(false);
    grid_[0][2]->setBackButton(true);
    // Puts the focus away from the back button, to tell a press of the marked button from a press
    // of the focused one.
    ASSERT_TRUE(FocusNavigator::instance().setFocus(grid_[2][0]));
    tap("Escape");
    EXPECT_EQ(log_, (std::vector<std::string>{"r0c2:0", "r0c2:2"}));
    EXPECT_EQ(focused(), "r2c0") << "the focus stays";
    EXPECT_TRUE(heard_.empty());

    // A back button that cannot be pressed now does not count.
    log_.clear();
    // With its button disabled, Escape behaves as if none were marked and reaches the listener.
    grid_[0][2]->setEnabled(false);
    tap("Escape");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(heard_, (std::vector<std::string>{"cancel"}));
}

TEST_F(FocusNavigatorTest, AModalScopeKeepsTheFocusInsideAndGivesItBackWhenItGoes) {
    FocusNavigator& nav = FocusNavigator::instance();
    ASSERT_TRUE(nav.setFocus(grid_[1][1]));
    Layer* pop = Layer::create();
    Button* yes = addButton(pop, "yes", {500, 300});
    addButton(pop, "no", {700, 300})->setBackButton(true);
    yes->setMainButton(true);
    scene_->addChild(pop, 5);
    // From here the pop-up's subtree is the whole field of candidates, for moves and for setFocus
    // alike.
    nav.enterScope(pop, FocusNavigator::Scope::Modal);
    EXPECT_EQ(nav.root(), pop);
    EXPECT_EQ(focused(), "yes") << "the focus opens on the pop-up's main button";
    // Without the scope these keys would have targets: "yes" is at (500, 300), with the top row at
    // y = 500 above it and grid columns to its left.
    tap("Up");
    tap("Left");
    EXPECT_EQ(focused(), "yes") << "the scene's buttons behind are out of reach";
    tap("Right");
    EXPECT_EQ(focused(), "no");
    EXPECT_FALSE(nav.setFocus(grid_[0][0]));

    // The scope is left while the pop-up is still in the scene. The navigator kept r1c1 for the
    // screen below and goes back to it rather than searching anew.
    nav.leaveScope(pop);
    pop->removeFromParent();
    EXPECT_EQ(nav.root(), scene_);
    EXPECT_EQ(focused(), "r1c1") << "back where it was on the screen below";
}

TEST_F(FocusNavigatorTest, AScopeThatKeepsTheKeysTurnsNavigationOffUntilAModalOpensInFront) {
    FocusNavigator& nav = FocusNavigator::instance();
    Layer* hud = Layer::create();
    addButton(hud, "attack", {1100, 100});
    scene_->addChild(hud, 1);
    // This kind of scope leaves the navigator with no root, so directions, confirm and back all
    // pass through untouched.
    nav.enterScope(hud, FocusNavigator::Scope::KeysOwned);
    EXPECT_EQ(nav.root(), nullptr);
    for (const char* key : {"Right", "Tab", "Return", "Escape"})
        tap(key);
    EXPECT_EQ(heard_, (std::vector<std::string>{"nav_right", "nav_next", "ok", "cancel"}));
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(focused(), "");

    Layer* pause = Layer::create();
    addButton(pause, "resume", {640, 360})->setMainButton(true);
    hud->addChild(pause, 10);
    // The modal sits inside the layer that owns the keys and still wins, because the scope in
    // front decides.
    nav.enterScope(pause, FocusNavigator::Scope::Modal);
    heard_.clear();
    tap("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"resume:0", "resume:2"}));
    EXPECT_TRUE(heard_.empty());

    // A hidden modal is not in front.
    pause->setVisible(false);
    // The layer behind it counts again, and that one owns the keys, so the root is null and not
    // the scene.
    EXPECT_EQ(nav.root(), nullptr);
}

// Pages a horizontal strip by whole pages of 300 points instead of scrolling the least distance.
struct Pager : ScrollViewDelegate {
    PlainScrollView* view = nullptr;
    int asked = 0;
    void scrollViewDidScroll(PlainScrollView*) override {}
    // Returning true tells the view that the child has been dealt with, so the view does not
    // scroll by itself.
    bool scrollViewRevealChild(PlainScrollView* v, Node* child) override {
        ++asked;
        // The cast cuts off the fraction: a child at x = 450 gives 1.5 and so page 1, with an
        // offset of -300. Offsets are negative because the content moves left to show what lies
        // further right.
        const int page = static_cast<int>(child->position().x / 300.0f);
        v->setContentOffset({-300.0f * page, 0.0f});
        return true;
    }
};

TEST_F(FocusNavigatorTest, FocusInAScrollViewScrollsItIntoSightOrLetsTheDelegateTurnThePage) {
    for (Button* b : {grid_[0][0], grid_[0][1], grid_[0][2], grid_[1][0], grid_[1][1], grid_[1][2],
                      grid_[2][0], grid_[2][1], grid_[2][2]})
        b->removeFromParent();
    Node* content = Node::create();
    content->setContentSize({900, 100});
    // Placed at (100, 100), the window covers x from 100 to 400 in the scene, a third of the
    // content's width.
    PlainScrollView* view = PlainScrollView::create({300, 100}, content);
    view->setDirection(ScrollDirection::Horizontal);
    view->setPosition(100, 100);
    scene_->addChild(view);
    // Buttons 80 wide, every 100 points: three show in the window at a time.
    std::vector<Button*> cells;
    // Cell i covers x from 10 + 100i to 90 + 100i in the content, so cell 3 covers 310 to 390.
    for (int i = 0; i < 9; ++i)
        cells.push_back(
            addButton(content, std::string("cell").append(std::to_string(i)), {50.0f + 100.0f * i, 50.0f}));
    // Just right of the window, nearer to cell 2 than cell 3 is: the view's own buttons come first.
    addButton(scene_, "outside", {420, 150});
    FocusNavigator& nav = FocusNavigator::instance();
    ASSERT_TRUE(nav.setFocus(cells[2]));
    EXPECT_EQ(view->contentOffset().x, 0.0f);
    tap("Right");
    EXPECT_EQ(focused(), "cell3") << "cut away by the window, still reachable";
    // Cell 3 ends at 390 and the window is 300 wide, so 90 points bring its right edge to the
    // border.
    EXPECT_FLOAT_EQ(view->contentOffset().x, -90.0f) << "the least scroll that shows it whole";
    EXPECT_TRUE(cells[3]->hitTest(cells[3]->convertToWorldSpace({40, 30})));
    tap("Return");
    EXPECT_EQ(log_, (std::vector<std::string>{"cell3:0", "cell3:2"})) << "pressable once in sight";
    // At an offset of -90 the window shows 90 to 390. Cells 2 and 1 fit in that, and cell 0,
    // starting at 10, pulls the offset back to -10.
    tap("Left");
    tap("Left");
    tap("Left");
    EXPECT_EQ(focused(), "cell0");
    EXPECT_FLOAT_EQ(view->contentOffset().x, -10.0f)
        << "cells 1 and 2 were in sight; cell 0 needed 80 points";

    Pager pager;
    view->setDelegate(&pager);
    for (int i = 0; i < 4; ++i)
        tap("Right");
    EXPECT_EQ(focused(), "cell4");
    // The delegate is asked on each move, even for cells 1 and 2, which were already in sight.
    // Cells 3 and 4, at x = 350 and 450, both give page 1.
    EXPECT_EQ(pager.asked, 4);
    EXPECT_FLOAT_EQ(view->contentOffset().x, -300.0f) << "the delegate turned to the second page";
    EXPECT_GT(nav.frameRect().size.width, 0.0f);
    // The window now shows 0 to 300, while the focused cell 4 covers 410 to 490.
    view->setContentOffset({0.0f, 0.0f});
    EXPECT_EQ(nav.frameRect().size.width, 0.0f) << "scrolled out of the window: no frame";
    // The pager lives on this function's stack and the view lasts until the scene ends, so the
    // pointer must be taken back before the test returns.
    view->setDelegate(nullptr);
    // Cell 8 ends at 890, so bringing it into sight takes an offset of -590. Its centre is then at
    // x = 360 in the scene, with "outside" to its right at 420.
    ASSERT_TRUE(nav.setFocus(cells[8]));
    tap("Right");
    EXPECT_EQ(focused(), "outside") << "past the view's last button the focus leaves the view";
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/ui/PlainScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/Widget.h"

namespace {

using engine::Point;
using engine::Widget;

struct Recorder {
    std::vector<int> phases;
    Widget::TouchCallback callback() {
        return [this](Widget*, int phase) { phases.push_back(phase); };
    }
};

// A 100 x 50 widget centred at (200, 100) in world space.
Widget* makeButton(Recorder& rec) {
    Widget* w = Widget::create();
    w->setContentSize({100, 50});
    w->setAnchorPoint({0.5f, 0.5f});
    w->setPosition(200, 100);
    w->setTouchEnabled(true);
    w->setTouchCallback(rec.callback());
    return w;
}

TEST(WidgetTouch, PhasesInOrderForPressMoveReleaseAndCancel) {
    struct Case {
        const char* what;
        Point release;
        bool cancel;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"released over the widget", {210, 105}, false, {0, 1, 1, 2}},
        {"released elsewhere", {500, 500}, false, {0, 1, 1, 3}},
        {"cancelled by the system", {}, true, {0, 1, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        Widget* w = makeButton(rec);
        ASSERT_TRUE(w->touchBegan({200, 100}));
        EXPECT_TRUE(w->isHighlighted());
        w->touchMoved({400, 100});  // off the widget: no longer highlighted
        EXPECT_FALSE(w->isHighlighted());
        w->touchMoved({205, 100});
        EXPECT_TRUE(w->isHighlighted());
        if (c.cancel) {
            w->touchCancelled();
        } else {
            w->touchEnded(c.release);
        }
        EXPECT_EQ(rec.phases, c.expected);
        EXPECT_FALSE(w->isHighlighted());
    }
    engine::ReleasePool::instance().drain();
}

TEST(WidgetTouch, HitTestHonoursEdgesVisibilityTouchFlagAndTransforms) {
    Recorder rec;
    Widget* w = makeButton(rec);
    EXPECT_TRUE(w->hitTest({150, 75}));  // lower-left corner
    EXPECT_FALSE(w->hitTest({149, 75}));
    w->setVisible(false);
    EXPECT_FALSE(w->touchBegan({200, 100}));
    w->setVisible(true);
    w->setTouchEnabled(false);
    EXPECT_FALSE(w->touchBegan({200, 100}));
    w->setTouchEnabled(true);
    w->setRotation(90.0f);  // now 50 wide and 100 tall
    EXPECT_TRUE(w->hitTest({200, 145}));
    EXPECT_FALSE(w->hitTest({240, 100}));
    // A hidden ancestor hides it too.
    engine::Node* parent = engine::Node::create();
    parent->addChild(w);
    parent->setVisible(false);
    EXPECT_FALSE(w->hitTest({200, 100}));
    EXPECT_TRUE(rec.phases.empty());
    engine::ReleasePool::instance().drain();
}

struct ScrollCounter : engine::ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(engine::PlainScrollView*) override { ++calls; }
};

TEST(PlainScrollView, DragMovesTheContentWithinItsLimitsAndTellsTheDelegate) {
    // A 200 x 100 window at (100, 100) onto 600 x 100 of content.
    engine::Node* content = engine::Node::create();
    content->setContentSize({600, 100});
    auto* view = engine::PlainScrollView::create({200, 100}, content);
    view->setPosition(100, 100);
    view->setDirection(engine::ScrollDirection::Horizontal);
    view->setBounceable(false);
    ScrollCounter counter;
    view->setDelegate(&counter);
    EXPECT_EQ(view->minContainerOffset(), (Point{-400, 0}));

    ASSERT_TRUE(view->touchBegan({250, 150}));
    view->touchMoved({200, 170});  // 50 left (the vertical part is ignored)
    EXPECT_EQ(view->contentOffset(), (Point{-50, 0}));
    view->touchMoved({-300, 170});  // far past the end: clamped
    EXPECT_EQ(view->contentOffset(), (Point{-400, 0}));
    view->touchMoved({-350, 170});  // already at the end: no move, no call
    view->touchEnded({-350, 170});
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FALSE(view->isDragging());

    // A bouncing view goes past the start at half speed and eases back after release.
    view->setContentOffset({0, 0});
    view->setBounceable(true);
    counter.calls = 0;
    ASSERT_TRUE(view->touchBegan({150, 150}));
    view->touchMoved({190, 150});
    EXPECT_EQ(view->contentOffset(), (Point{20, 0}));
    view->touchEnded({190, 150});
    for (int i = 0; i < 30; ++i)
        view->update(1.0f / 60.0f);
    EXPECT_EQ(view->contentOffset(), (Point{0, 0}));
    EXPECT_GE(counter.calls, 3);
    engine::ReleasePool::instance().drain();
}

TEST(PlainScrollView, AButtonScrolledOutOfTheWindowTakesNoTouch) {
    engine::Node* content = engine::Node::create();
    content->setContentSize({200, 400});
    auto* view = engine::PlainScrollView::create({200, 100}, content);  // at the origin
    Recorder rec;
    Widget* button = makeButton(rec);
    button->setPosition(100, 50);  // inside the window while the offset is 0
    content->addChild(button);
    EXPECT_TRUE(button->hitTest({100, 50}));
    view->setContentOffset({0, -300});  // the button moves to y = -250, below the window
    EXPECT_FALSE(button->touchBegan({100, -250}));
    view->setClippingEnabled(false);
    EXPECT_TRUE(button->hitTest({100, -250}));
    engine::ReleasePool::instance().drain();
}

}  // namespace

namespace {

TEST(PlainScrollView, ADragThatStartsOnAButtonScrollsAndCancelsTheButton) {
    engine::Node* content = engine::Node::create();
    content->setContentSize({200, 600});
    auto* view = engine::PlainScrollView::create({200, 100}, content);
    view->setDirection(engine::ScrollDirection::Vertical);
    view->setContentOffset({0, -500});  // show the top of the content
    Recorder rec;
    Widget* button = makeButton(rec);
    button->setPosition(100, 550);  // at (100, 50) in the view
    content->addChild(button);

    // A tap with a little jitter stays a tap.
    ASSERT_TRUE(button->touchBegan({100, 50}));
    button->touchMoved({103, 55});
    button->touchEnded({103, 55});
    EXPECT_EQ(rec.phases, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(view->contentOffset(), (Point{0, -500}));

    // A drag of 30 points up: the view takes it over and the button hears a cancel.
    rec.phases.clear();
    ASSERT_TRUE(button->touchBegan({100, 50}));
    button->touchMoved({100, 80});
    button->touchMoved({100, 90});
    button->touchEnded({100, 90});
    EXPECT_EQ(rec.phases, (std::vector<int>{0, 3}));
    EXPECT_EQ(view->contentOffset(), (Point{0, -460}));
    EXPECT_FALSE(view->isDragging());
    engine::ReleasePool::instance().drain();
}

}  // namespace

// Widgets in a running scene receive touches through the event dispatcher: front-most first, swallowed by
// the widget that takes them, not at all while hidden or switched off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace {

using namespace engine;

// The steps share two overlapping widgets and build on each other: each one starts from the flags
// the previous one left, and the list is cleared in between so that it holds only the current
// touch.
TEST(WidgetDispatch, FrontMostWidgetTakesAndSwallowsTheTouch) {
    auto& runner = SceneRunner::instance();
    auto& input = EventDispatcher::instance();
    runner.end();
    input.reset();
    const std::int64_t baseline = RefCounted::liveObjects();
    {
        Scene* scene = Scene::create();
        runner.runWithScene(scene);
        std::vector<std::string> heard;
        // Both widgets get the same size and position, so a touch at (150, 150) concerns both and
        // z decides which is in front. An entry is the name plus the phase: 0 began, 1 moved, 2
        // ended, 3 cancelled.
        auto make = [&](const char* name, int z) {
            Widget* w = Widget::create();
            w->setName(name);
            w->setContentSize({100, 100});
            w->setPosition(100, 100);
            w->setTouchEnabled(true);
            w->setTouchCallback(
                [&heard, name](Widget*, int phase) { heard.push_back(name + std::to_string(phase)); });
            scene->addChild(w, z);
            return w;
        };
        Widget* back = make("back", 0);
        Widget* front = make("front", 1);
        runner.runFrame(1.0f / 60.0f);

        input.touchBegan(0, {150, 150});
        input.touchMoved(0, {160, 150});
        input.touchEnded(0, {160, 150});
        EXPECT_EQ(heard, (std::vector<std::string>{"front0", "front1", "front2"}));

        heard.clear();
        front->setVisible(false);
        input.touchBegan(0, {150, 150});
        // Closes the touch with a cancel, so id 0 is free again for the next step.
        input.touchCancelled(0);
        EXPECT_EQ(heard, (std::vector<std::string>{"back0", "back3"}));

        heard.clear();
        front->setVisible(true);
        // Without swallowing, the touch goes on to the back widget, and each phase reaches the
        // front one first.
        front->setSwallowTouches(false);
        front->setTouchCallback(
            [&heard](Widget*, int phase) { heard.push_back("front" + std::to_string(phase)); });
        input.touchBegan(0, {150, 150});
        input.touchEnded(0, {150, 150});
        EXPECT_EQ(heard, (std::vector<std::string>{"front0", "back0", "front2", "back2"}));

        heard.clear();
        front->setTouchEnabled(false);
        back->setTouchEnabled(false);
        input.touchBegan(0, {150, 150});
        input.touchEnded(0, {150, 150});
        EXPECT_TRUE(heard.empty());

        // A widget removed while holding a touch hears the cancel and nothing after.
        heard.clear();
        back->setTouchEnabled(true);
        input.touchBegan(0, {150, 150});
        // The removal comes between began and ended, so the list must show phase 3 and no phase 2.
        back->removeFromParent();
        input.touchEnded(0, {150, 150});
        EXPECT_EQ(heard, (std::vector<std::string>{"back0", "back3"}));
    }
    runner.end();
    input.reset();
    // Drained before counting, since objects still held by the pool would count as live.
    ReleasePool::instance().drain();
    EXPECT_EQ(RefCounted::liveObjects(), baseline);
}

}  // namespace

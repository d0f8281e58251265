#include <benchmark/benchmark.h>

#include <string>

#include "bench/OneCore.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"

namespace {

// A screen of 200 buttons (20 x 10, each with a title) the keyboard focus walks over.
engine::Scene* buttonScreen() {
    engine::Scene* scene = engine::Scene::create();
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 20; ++col) {
            engine::Button* b = engine::Button::create();
            b->setContentSize({50, 50});
            b->setAnchorPoint({0.5f, 0.5f});
            b->setPosition(40.0f + 60.0f * col, 660.0f - 60.0f * row);
            b->setTitleText(std::to_string(row * 20 + col));
            b->setTouchEnabled(true);
            scene->addChild(b);
        }
    }
    return scene;
}

// What every drawn frame pays while the focus shows: the root, the candidates and the frame's rectangle.
void BM_FocusFrameRect(benchmark::State& state) {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    engine::FocusNavigator& nav = engine::FocusNavigator::instance();
    runner.runWithScene(buttonScreen());
    nav.move(engine::FocusNavigator::Direction::Right);  // shows the focus
    {
        bench::OneCore pin;
        for (auto _ : state)
            benchmark::DoNotOptimize(nav.frameRect());
    }
    state.counters["candidates"] = static_cast<double>(nav.candidates().size());
    nav.reset();
    runner.end();
    engine::EventDispatcher::instance().reset();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_FocusFrameRect)->Unit(benchmark::kMicrosecond);

// One arrow press on the same screen: the nearest button that way, then the focus moved.
void BM_FocusMove(benchmark::State& state) {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    engine::FocusNavigator& nav = engine::FocusNavigator::instance();
    runner.runWithScene(buttonScreen());
    nav.move(engine::FocusNavigator::Direction::Right);
    int step = 0;
    {
        bench::OneCore pin;
        for (auto _ : state) {
            // Back and forth along a row, so every press moves.
            nav.move((step++ / 19) % 2 == 0 ? engine::FocusNavigator::Direction::Right
                                            : engine::FocusNavigator::Direction::Left);
        }
    }
    nav.reset();
    runner.end();
    engine::EventDispatcher::instance().reset();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_FocusMove)->Unit(benchmark::kMicrosecond);

}  // namespace

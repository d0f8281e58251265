// Removing and creating nodes that hold actions: a whole scene torn down at a scene change, and a steady
// churn of short-lived sprites (bullets, effects, numbers) among many live ones. No GL is needed: the
// sprites have no picture, only what the registries hold for them.
#include <benchmark/benchmark.h>

#include <deque>

#include "engine/actions/ActionRunner.h"
#include "engine/actions/Move.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;

// A sprite with the two actions of the sprite benchmarks: a turn and a move back and forth.
Sprite* makeSprite(int i) {
    Sprite* sprite = Sprite::create();
    sprite->setContentSize({32.0f, 32.0f});
    sprite->setPosition(static_cast<float>(i % 1280), static_cast<float>((i / 1280) % 720));
    sprite->runAction(RepeatForever::create(Rotate::createBy(1.0f, 90.0f + static_cast<float>(i % 270))));
    const Point move{static_cast<float>(i % 80) - 40.0f, static_cast<float>(i % 60) - 30.0f};
    sprite->runAction(
        RepeatForever::create(Sequence::create({Move::createBy(1.0f, move), Move::createBy(1.0f, -move)})));
    return sprite;
}

Scene* makeScene(int count) {
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i)
        scene->addChild(makeSprite(i));
    return scene;
}

// Replacing a running scene of N sprites with two actions each by an empty one: the frame that swaps
// the scenes (exit, cleanup, the scheduler tick, freeing the old scene).
void BM_SceneTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SceneRunner& runner = SceneRunner::instance();
    runner.runWithScene(Scene::create());
    runner.runFrame(kStep);
    for (auto _ : state) {
        state.PauseTiming();
        runner.replaceScene(makeScene(count));
        runner.runFrame(kStep);
        runner.replaceScene(Scene::create());
        state.ResumeTiming();
        runner.runFrame(kStep);
    }
    if (ActionRunner::instance().totalCount() != 0)
        state.SkipWithError("actions left running after the teardown");
    runner.end();
    state.SetComplexityN(count);
}
BENCHMARK(BM_SceneTeardown)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

// 8000 live sprites; each frame the 50 oldest are removed and 50 new ones are added. Timed: the removals,
// the additions and the release pool drain; the scheduler tick that steps the 16000 actions runs
// untimed, after each frame's churn.
void BM_NodeChurn(benchmark::State& state) {
    constexpr int kLive = 8000, kChurn = 50;
    SceneRunner& runner = SceneRunner::instance();
    Scene* scene = Scene::create();
    runner.runWithScene(scene);
    std::deque<Node*> live;
    int next = 0;
    for (; next < kLive; ++next) {
        Sprite* sprite = makeSprite(next);
        scene->addChild(sprite);
        live.push_back(sprite);
    }
    ReleasePool::instance().drain();
    for (auto _ : state) {
        for (int i = 0; i < kChurn; ++i) {
            live.front()->removeFromParent();
            live.pop_front();
        }
        for (int i = 0; i < kChurn; ++i, ++next) {
            Sprite* sprite = makeSprite(next);
            scene->addChild(sprite);
            live.push_back(sprite);
        }
        ReleasePool::instance().drain();
        state.PauseTiming();
        Scheduler::instance().tick(kStep);
        state.ResumeTiming();
    }
    if (ActionRunner::instance().totalCount() != 2u * kLive)
        state.SkipWithError("wrong number of running actions");
    runner.end();
    state.counters["live_sprites"] = kLive;
}
BENCHMARK(BM_NodeChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

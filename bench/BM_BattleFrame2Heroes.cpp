// BM_BattleFrame2Heroes: one frame of a running arena battle (level 1) with two heroes on their real
// armatures and behaviour trees, built through GameBLL::createGame. The main hero walks with the move
// button held (turning every two seconds), the companion follows it. One iteration is one scene-runner
// frame without drawing: the action runner and armature animation, the battle controller's update (camera,
// both heroes' trees and movement, cooldowns) and the release pool. Pinned to one core; the counters
// give the frame's heap allocations.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <cmath>

#include "ActorBenchWorld.h"
#include "AllocationCounter.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "OneCore.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTurnFrames = 120;

void BM_BattleFrame2Heroes(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    const bench::OneCore oneCore;

    LevelBLL::instance()->getHeroList() = {0, 2};
    LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
    GameBLL* battle = GameBLL::instance();
    engine::Scene* scene = levels && levels->isLoaded() ? battle->createGame(levels->getLevel(0)) : nullptr;
    if (!scene) {
        state.SkipWithError("the battle could not be built");
        GameBLL::destory();
        return;
    }
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.runWithScene(scene);
    runner.runFrame(0.0f);
    battle->gameStart();
    battle->getMainHero()->setInitPosition({640.0f, 128.0f});
    // Warm-up: the trees pick their branches, the armatures cache their first poses.
    for (int i = 0; i < 60; ++i)
        runner.runFrame(kFrame);

    int frame = 0;
    bool right = true;
    battle->pressButton(AttackButtonMoveRight);
    HeroBase* leader = battle->getMainHero();
    double walked = 0.0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        const float x = leader->position().x;
        if (++frame % kTurnFrames == 0) {
            right = !right;
            battle->cancelButton(right ? AttackButtonMoveLeft : AttackButtonMoveRight);
            battle->pressButton(right ? AttackButtonMoveRight : AttackButtonMoveLeft);
        }
        runner.runFrame(kFrame);
        walked += std::abs(leader->position().x - x);
    }
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Shows the frame did the battle's work: the main hero's walk per frame, points.
    state.counters["walk_per_frame"] = benchmark::Counter(walked, benchmark::Counter::kAvgIterations);

    runner.end();
    GameBLL::destory();
    LevelBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_BattleFrame2Heroes)->Unit(benchmark::kMicrosecond);

}  // namespace

// BM_Battle100Enemies/N: one frame of a running arena battle (level 1's map) with two heroes and N enemies
// (records 0..2, spread over the map) on their real armatures and behaviour trees, built through
// GameBLL::createGame. Heroes and enemies get health enough never to fall, so the count stays N; the
// level's own waves are taken out first. One iteration is one scene-runner frame without drawing: action
// runner and armature animation, the battle controller's update (both sides' trees, movement, hit boxes,
// bullets when the battle has a bullet store) and the release pool. Pinned to one core; the cost should
// grow linearly with N (compare the per-actor counter).
#include <benchmark/benchmark.h>

#include <sched.h>

#include <vector>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kToughness = 1000000000;

void BM_Battle100Enemies(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    cpu_set_t before;
    const bool pinned = sched_getaffinity(0, sizeof(before), &before) == 0;
    if (pinned) {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof(one), &one);
    }

    const int count = static_cast<int>(state.range(0));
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
    {
        std::vector<engine::Retained<EnemyGroup>> released;
        engine::Rect area;
        while (LevelBLL::instance()->nextPendingArea(area))
            LevelBLL::instance()->getEnemyRect(area.origin, released);
    }
    for (const auto& hero : battle->getHeroes()) {
        hero->getHeroModel()->maxHealth = kToughness;
        hero->getHeroModel()->health = kToughness;
    }
    battle->getMainHero()->setInitPosition({1200.0f, 128.0f});
    for (int i = 0; i < count; ++i) {
        EnemyBase* enemy = GameObjectFactory::getEnemy(i % 3, 1);
        if (!enemy)
            continue;
        enemy->getEnemyModel()->health = kToughness;
        enemy->puton({200.0f + static_cast<float>((i * 97) % 2200), 128.0f});
        enemy->setOrderID(static_cast<int>(battle->getEnemies().size()));
        battle->addEnemy(enemy);
    }
    if (static_cast<int>(battle->getEnemies().size()) != count) {
        state.SkipWithError("the enemies could not be made");
        runner.end();
        GameBLL::destory();
        return;
    }
    battle->pressButton(AttackButtonAttack);
    // Warm-up: the trees pick their branches, the armatures cache their first poses.
    for (int i = 0; i < 60; ++i)
        runner.runFrame(kFrame);

    for (auto _ : state)
        runner.runFrame(kFrame);
    const double actors = static_cast<double>(battle->getEnemies().size() + battle->getHeroes().size());
    state.counters["actors"] = actors;
    state.counters["per_actor"] = benchmark::Counter(
        actors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    runner.end();
    GameBLL::destory();
    LevelBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
    if (pinned)
        sched_setaffinity(0, sizeof(before), &before);
}
BENCHMARK(BM_Battle100Enemies)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

// BM_Effects50: 50 hit sparks alive on a struck enemy, as a crowd of hits leaves them. Each spark is made by
// EffectBLL::addEnemyEffect with one of the four heroes as the striker (its record's hit effect from the real
// effect file, random rotation and scale, additive blending) and removes itself when its movement ends;
// every frame tops the count back up to 50, so about two new sparks a frame replace the ones that ended. One
// iteration: the scheduler's frame (every spark's armature steps, the ended ones leave), the top-up, and a
// visit of the enemy into the renderer's command list (recorded, not drawn: no GL work), then the release
// pool. The sparks' ages are spread before timing starts. Pinned to one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "ActorBenchWorld.h"
#include "AllocationCounter.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "OneCore.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kLive = 50;
constexpr int kHeroes = 4;

void BM_Effects50(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    const bench::OneCore oneCore;

    HeroModelBLL* records = HeroModelBLL::create(GameDatabase::path());
    if (!records || !records->isLoaded()) {
        state.SkipWithError("the hero records could not be read");
        return;
    }
    // The strikers: loaded heroes that only lend their records; the blows that name them.
    std::vector<engine::Retained<HeroBase>> heroes;
    std::vector<engine::Retained<AttackObject>> blows;
    for (int i = 0; i < kHeroes; ++i) {
        HeroBase* hero = HeroBase::create();
        AttackObject* blow = AttackObject::create();
        if (!hero || !blow) {
            state.SkipWithError("a hero or a blow could not be made");
            return;
        }
        hero->loadData(records->getHero(i));
        blow->setAttackObject(hero);
        heroes.emplace_back(hero);
        blows.emplace_back(blow);
    }
    engine::Scene* scene = engine::Scene::create();
    EnemyBase* enemy = EnemyBase::create();  // a bare enemy node: only its sparks are drawn
    if (!scene || !enemy) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    enemy->setPosition(640.0f, 200.0f);
    scene->addChild(enemy);
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.runWithScene(scene);
    runner.runFrame(0.0f);

    EffectBLL* effects = EffectBLL::getInstance();
    int strikes = 0;
    auto strike = [&] {
        effects->addEnemyEffect(enemy, blows[static_cast<std::size_t>(strikes % kHeroes)].get());
        ++strikes;
    };
    auto topUp = [&] {
        while (enemy->childCount() < kLive) {
            const std::size_t before = enemy->childCount();
            strike();
            if (enemy->childCount() == before)
                return;  // no spark could be made; the counters show it
        }
    };
    engine::Scheduler& scheduler = engine::Scheduler::instance();
    // Two new sparks a frame until there are 50: their ends then spread over the frames.
    while (enemy->childCount() < kLive) {
        const std::size_t before = enemy->childCount();
        strike();
        strike();
        scheduler.tick(kFrame);
        engine::ReleasePool::instance().drain();
        if (enemy->childCount() <= before && strikes > 4 * static_cast<int>(kLive))
            break;
    }
    if (enemy->childCount() < kLive) {
        state.SkipWithError("fewer than 50 sparks could be kept alive (is the effect file there?)");
        runner.end();
        EffectBLL::destroyInstance();
        return;
    }

    engine::Renderer renderer;
    const engine::ShowAllViewport viewport = engine::ShowAllViewport::compute({1280, 720}, 1280, 720);
    std::size_t quads = 0;
    double live = 0.0;
    const int strikesBefore = strikes;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        scheduler.tick(kFrame);
        topUp();
        live += static_cast<double>(enemy->childCount());
        renderer.beginFrame(viewport);
        enemy->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        quads = renderer.recordedQuads();
        benchmark::DoNotOptimize(quads);
        renderer.discardFrame();
        engine::ReleasePool::instance().drain();
    }
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["new_sparks_per_frame"] =
        benchmark::Counter(static_cast<double>(strikes - strikesBefore), benchmark::Counter::kAvgIterations);
    state.counters["live_sparks"] = benchmark::Counter(live, benchmark::Counter::kAvgIterations);
    state.counters["quads_per_frame"] = static_cast<double>(quads);

    runner.end();
    heroes.clear();
    blows.clear();
    EffectBLL::destroyInstance();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_Effects50)->Unit(benchmark::kMicrosecond);

}  // namespace

// BM_EnemyUpdate/N: N enemies of the first eight records on their real armatures, bars, shadows and figure
// labels, spread along a 3000-point field around one standing hero: the near ones strike, the rest chase and
// idle. One iteration is one frame: every enemy's update (fill the input record, evaluate and tick its tree,
// apply the output: position requests, state changes that play movements), then the scheduler (armature
// animation and the blows' frame events). No drawing. A blow that would kill the hero is undone, so the
// fight goes on. Pinned to one core; counter: CPU time per enemy.
#include <benchmark/benchmark.h>

#include "OneCore.h"

#include <sched.h>

#include <vector>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_EnemyUpdate(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    const bench::OneCore oneCore;
    engine::Random::seed(1);
    engine::Scene* scene = engine::Scene::create();
    engine::SceneRunner::instance().runWithScene(scene);
    GameBLL* battle = GameBLL::instance();

    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
    HeroBase* hero = HeroBase::create();
    hero->setSkills(skills->getHeroSkills(0));
    hero->loadData(heroes->getHero(0));
    hero->setInitPosition({1500.0f, 128.0f});
    scene->addChild(hero);
    battle->addHero(hero);

    const int count = static_cast<int>(state.range(0));
    EnemyModelBLL* records = EnemyModelBLL::create(GameDatabase::path());
    std::vector<EnemyBase*> enemies;
    for (int i = 0; i < count; ++i) {
        EnemyModel record = *records->getEnemy(i % 8);
        record.level = 1;
        EnemyBase* enemy = EnemyBase::create();
        enemy->loadData(&record);
        enemy->puton({static_cast<float>(i) * 3000.0f / static_cast<float>(count), 128.0f});
        scene->addChild(enemy);
        battle->addEnemy(enemy);
        enemies.push_back(enemy);
    }
    engine::SceneRunner::instance().runFrame(0.0f);
    const int full = hero->getHeroModel()->health;

    for (auto _ : state) {
        for (EnemyBase* enemy : enemies)
            enemy->update(kFrame);
        engine::SceneRunner::instance().runFrame(kFrame);
        state.PauseTiming();
        hero->getHeroModel()->health = full;
        if (hero->getBodyState() == GameEnum::Dead)
            hero->setBodyState(GameEnum::None);
        state.ResumeTiming();
    }
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    engine::SceneRunner::instance().end();
    GameBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_EnemyUpdate)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

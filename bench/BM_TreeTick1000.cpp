// BM_TreeTick1000: 1000 ticks of the hero behaviour tree, reported per tick. One tick is HeroAI::update, what
// a hero runs every frame: fill the input record, evaluate and tick the tree, apply the output record (body
// state changes play movements on the real armature). The heroes are loaded with the headless GL context,
// but nothing is drawn and the armatures are not advanced: the ends of movements that the animation would
// report are raised by the script at fixed ticks instead.
//
// Arg 0: the player's hero, scripted over 240 ticks: walk right, let go (idle), one skill, hold attack.
// Arg 1: the companion, moved every 60 ticks between: an enemy in reach (attack, random skills), an enemy
// nearby (run to it), the leader far (follow), the leader near (idle).
//
// Pinned to one core. Counters: CPU time per tick, and heap allocations per tick (operator new calls during
// the measured loop).
#include <benchmark/benchmark.h>

#include <sched.h>

#include "ActorBenchWorld.h"
#include "AllocationCounter.h"
#include "Classes/AI/HeroAI.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "OneCore.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kTicks = 1000;
constexpr float kFrame = 1.0f / 60.0f;

HeroBase* makeHero(engine::Scene* scene, int index, engine::Point at) {
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
    HeroBase* hero = HeroBase::create();
    hero->setSkills(skills->getHeroSkills(index));
    hero->loadData(heroes->getHero(index));
    hero->setInitPosition(at);
    scene->addChild(hero);
    return hero;
}

// What the armature would report at the end of the hero's current movement.
void endMovement(HeroBase* hero) {
    if (engine::Armature* armature = hero->getArmature())
        hero->animateFinish(armature->animation().currentMovementName());
}

// One scripted tick of the player's hero (`t` counts ticks).
void playerTick(GameBLL* battle, HeroBase* hero, int t) {
    switch (t % 240) {
        case 0:
            battle->pressButton(7);
            break;
        case 60:
            battle->cancelButton(7);
            break;
        case 120:
            battle->pressButton(3);
            break;
        case 180:
            endMovement(hero);  // the skill ends
            battle->pressButton(1);
            break;
        case 239:
            battle->cancelButton(1);
            endMovement(hero);
            break;
        default:
            break;
    }
    hero->getAI()->update(kFrame);
}

// One scripted tick of the companion: the leader stands at 1000, the enemy at 2000.
void companionTick(HeroBase* hero, int t) {
    const int phase = t % 240;
    if (phase % 60 == 0) {
        const float x[] = {1950.0f, 1600.0f, 600.0f, 900.0f};
        hero->setPositionX(x[phase / 60]);
    }
    if (phase % 30 == 29 && hero->getBodyState() != GameEnum::None)
        endMovement(hero);  // attacks, skills and runs end now and then
    hero->getAI()->update(kFrame);
}

void BM_TreeTick1000(benchmark::State& state) {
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
    HeroBase* leader = makeHero(scene, 0, {1000.0f, 128.0f});
    battle->setMainHero(leader);
    leader->setMainHero(true);
    HeroBase* companion = makeHero(scene, 0, {900.0f, 128.0f});  // reach 150: attacks only from 1950
    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    EnemyBase* enemy = EnemyBase::create();
    enemy->loadData(enemies->getEnemy(0));
    enemy->puton({2000.0f, 128.0f});
    scene->addChild(enemy);
    battle->addEnemy(enemy);
    const bool player = state.range(0) == 0;
    engine::SceneRunner::instance().runFrame(0.0f);

    std::uint64_t allocations = 0;
    int t = 0;
    for (auto _ : state) {
        const std::uint64_t counted = bench::allocationCount();
        for (int i = 0; i < kTicks; ++i, ++t) {
            if (player)
                playerTick(battle, leader, t);
            else
                companionTick(companion, t);
        }
        allocations += bench::allocationCount() - counted;
        // The events handed to the heroes are released at the end of a frame.
        state.PauseTiming();
        engine::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    const double ticks = static_cast<double>(state.iterations()) * kTicks;
    state.counters["per_tick"] =
        benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / ticks;

    battle->cancelButton(1);
    battle->cancelButton(7);
    engine::SceneRunner::instance().end();
    GameBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_TreeTick1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

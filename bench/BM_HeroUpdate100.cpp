// BM_HeroUpdate100: 100 heroes of the four classes' records on their real armatures, health bars and
// shadows; half idle, half running (moving 2 points per update and wrapping round the screen). One
// iteration is one frame: every hero's update (its tree driver, position and cooldowns), the scheduler
// (armature animation), and a visit of the scene into the renderer's quad list, which is then discarded:
// CPU only, no GL drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kHeroes = 100;
constexpr float kFrame = 1.0f / 60.0f;

void BM_HeroUpdate100(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::SceneRunner::instance().runWithScene(scene);
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
    std::vector<HeroBase*> list;
    for (int i = 0; i < kHeroes; ++i) {
        HeroBase* hero = HeroBase::create();
        hero->setSkills(skills->getHeroSkills(i % 4));
        hero->loadData(heroes->getHero(i % 4));
        hero->setInitPosition(
            {static_cast<float>(i % 20) * 64.0f, 100.0f + static_cast<float>(i / 20) * 110.0f});
        scene->addChild(hero);
        if (i % 2) {
            hero->runAnimate();
            hero->getBevOutputData()->velocity = {2.0f, 0.0f};
        } else {
            hero->idleAnimate();
        }
        list.push_back(hero);
    }
    engine::SceneRunner::instance().runFrame(0.0f);
    engine::Renderer renderer;
    const engine::ShowAllViewport viewport = engine::ShowAllViewport::compute({1280, 720}, 1280, 720);
    std::size_t quads = 0;
    for (auto _ : state) {
        for (HeroBase* hero : list) {
            hero->update(kFrame);
            if (hero->position().x > 1300.0f)
                hero->setPositionX(-20.0f);
        }
        engine::SceneRunner::instance().runFrame(kFrame);
        renderer.beginFrame(viewport);
        scene->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        quads = renderer.recordedQuads();
        benchmark::DoNotOptimize(quads);
        renderer.discardFrame();
    }
    state.counters["quads_per_frame"] = static_cast<double>(quads);
    engine::SceneRunner::instance().end();
    GameBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_HeroUpdate100)->Unit(benchmark::kMicrosecond);

}  // namespace

// BM_MainMapRefresh: the main map's updateLabel with all four hero classes bought, as every pop-up calls it
// after a change. One iteration: the purse read for gold and diamonds, four hero builds (records, skills,
// action file, armature, health bar, tree) for the power sum, and the three figures' counts restarted;
// the heroes built are let go at the end of the iteration as at the end of a frame. Pinned to one core.
#include <benchmark/benchmark.h>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/UI/MainMapScene.h"
#include "OneCore.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BitmapTextWidget.h"

namespace {

void BM_MainMapRefresh(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    PlayerBLL* player = PlayerBLL::create();
    for (int index = 0; index < 4; ++index)
        player->setBuyHero(index);
    engine::Scene* scene = MainMapScene::createScene();
    MainMapScene* map = MainMapScene::of(scene);
    if (!map || !map->powerLabel()) {
        state.SkipWithError("the main map could not be built");
        return;
    }
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.runWithScene(scene);
    runner.runFrame(0.0f);
    {
        const bench::OneCore oneCore;
        for (auto _ : state) {
            map->updateLabel();
            engine::ReleasePool::instance().drain();
        }
    }
    state.counters["power"] = MainMapScene::totalPower();
    runner.end();
    engine::ActionRunner::instance().reset();
    engine::ReleasePool::instance().drain();
    engine::ArmatureDataRegistry::instance().clear();
    SoundBLL::destroyInstance();
}
BENCHMARK(BM_MainMapRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

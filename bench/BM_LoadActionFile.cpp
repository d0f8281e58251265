// BM_LoadActionFile: one BaseActionObject::loadActionFile on the real factory database, which by design
// reads the whole database file to keep one record, then registers the armature file (a lookup once it
// is registered) and builds the armature. BM_ActionFileStore is the whole-file read alone.
#include <benchmark/benchmark.h>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

void BM_LoadActionFile(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    int id = 0;
    for (auto _ : state) {
        HeroBase* hero = HeroBase::create();
        const bool loaded = hero->loadActionFile(id % 21 + 1);
        benchmark::DoNotOptimize(loaded);
        ++id;
        engine::ReleasePool::instance().drain();
    }
    GameBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_LoadActionFile)->Unit(benchmark::kMicrosecond);

void BM_ActionFileStore(benchmark::State& state) {
    ActorBenchWorld world;
    for (auto _ : state) {
        ActionFileModelBLL* store = ActionFileModelBLL::create(GameDatabase::path());
        benchmark::DoNotOptimize(store->isLoaded());
        engine::ReleasePool::instance().drain();
    }
}
BENCHMARK(BM_ActionFileStore)->Unit(benchmark::kMicrosecond);

}  // namespace

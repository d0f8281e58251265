// BM_EquipScreenBuild: the equipment screen built over an inventory of 100 pieces (six worn by the current
// hero, one per slot, 94 in the backpack: a grid of 105 cells), then released. One iteration: the pop-up
// base, the inventory store opened (the file read), the layout built into its node tree, the hero list,
// the current hero built from its record (values and power recomputed), the six slots and the backpack
// buttons with their level texts. Pictures are in the texture cache after the first build. With argument
// 1 the layout file is read and validated again every time (the layout cache is emptied first); with 0 it
// comes from the cache, as on every opening after the first. Pinned to one core.
#include <benchmark/benchmark.h>

#include "ActorBenchWorld.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/UI/EquipLayer.h"
#include "OneCore.h"
#include "engine/base/ReleasePool.h"
#include "engine/ui/LayoutReader.h"

namespace {

constexpr int kPieces = 100;
// One equipment kind per slot 1..6 (the factory's first kind of each slot).
constexpr int kSlotKinds[] = {1, 6, 11, 16, 21, 26};

void BM_EquipScreenBuild(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    for (int i = 0; store && i < kPieces; ++i)
        store->addEquip(i < 6 ? kSlotKinds[i] : 1 + i % 30);
    for (int i = 0; store && i < 6; ++i)
        store->wearEquip(i, 1);
    engine::ReleasePool::instance().drain();
    EquipLayer* probe = EquipLayer::create();
    const bool built =
        probe && probe->backpackButtons().size() == kPieces - 6 && probe->wearpackButtons().size() == 6;
    engine::ReleasePool::instance().drain();
    if (!built) {
        state.SkipWithError("the equipment screen could not be built over 100 pieces");
        return;
    }
    const bool coldLayout = state.range(0) != 0;
    const bench::OneCore oneCore;
    for (auto _ : state) {
        if (coldLayout) {
            state.PauseTiming();
            engine::LayoutReader::clearCache();
            state.ResumeTiming();
        }
        EquipLayer* screen = EquipLayer::create();
        benchmark::DoNotOptimize(screen);
        engine::ReleasePool::instance().drain();
    }
    state.SetLabel(coldLayout ? "layout read each time" : "layout cached");
}

}  // namespace

BENCHMARK(BM_EquipScreenBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "YvLib/YvOBB.h"
#include "engine/base/Random.h"

namespace {

// A box of the size of a battle actor's body, turned by `degrees` around its centre.
YvOBB actorBox(float cx, float cy, float degrees) {
    const float half[4][2] = {{-40, -60}, {40, -60}, {40, 60}, {-40, 60}};
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    YvOBB box;
    for (int i = 0; i < 4; ++i)
        box.setVertex(i, cx + half[i][0] * c - half[i][1] * s, cy + half[i][0] * s + half[i][1] * c);
    return box;
}

// Pairs of boxes, 1024 of them so the working set stays in cache, as in one battle frame.
std::vector<YvOBB> makeBoxes(bool overlapping) {
    engine::Random::seed(5);
    std::vector<YvOBB> boxes;
    for (int i = 0; i < 1024; ++i) {
        const float x = engine::Random::unit() * 2000.0f;
        const float y = engine::Random::unit() * 400.0f;
        const float turn = engine::Random::signedUnit() * 30.0f;
        boxes.push_back(actorBox(x, y, turn));
        // The partner either shares most of the area or stands well to the right.
        const float dx = overlapping ? 20.0f : 300.0f;
        boxes.push_back(actorBox(x + dx, y + 10.0f, -turn));
    }
    return boxes;
}

void BM_ObbOverlap(benchmark::State& state) {
    const bool overlapping = state.range(0) != 0;
    const std::vector<YvOBB> boxes = makeBoxes(overlapping);
    const std::size_t pairs = boxes.size() / 2;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < pairs; ++i)
            hits += boxes[2 * i].isCollidWithYvOBB(boxes[2 * i + 1]) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    if (hits != (overlapping ? pairs * state.iterations() : 0))
        state.SkipWithError("unexpected overlap results");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
    state.SetLabel(overlapping ? "overlapping pairs" : "separated pairs");
}

}  // namespace

BENCHMARK(BM_ObbOverlap)->Arg(0)->Arg(1);

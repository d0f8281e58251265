// BM_HudAndDrops: the HUD's and the drops' share of a battle frame (level 1, one hero, built through
// GameBLL::createGame). On screen: four skill cool-down dials running, a combo restarted every half second,
// the health bar easing after each hit, and 40 drops on the ground away from the hero (coins and pieces,
// topped up as they vanish). One iteration: the action runner (dials, countdown texts, combo timeline, bar,
// drops' scatter, blinks and streaks), the drop store's pick-up test against the main hero, and a visit of
// the HUD and the map into the renderer's command list (recorded, not drawn: no GL). Pinned to one core.
#include <benchmark/benchmark.h>

#include "ActorBenchWorld.h"
#include "AllocationCounter.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameBLL/RewardEquipBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "Classes/UI/GameUILayer.h"
#include "OneCore.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kDrops = 40;
constexpr int kComboFrames = 30;

void BM_HudAndDrops(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    const bench::OneCore oneCore;

    LevelBLL::instance()->getHeroList() = {0};
    LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
    GameBLL* battle = GameBLL::instance();
    engine::Scene* scene = levels && levels->isLoaded() ? battle->createGame(levels->getLevel(0)) : nullptr;
    RewardEquipBLL* rewards = battle->getRewards();
    if (!scene || !rewards || !battle->getHudLayer()) {
        state.SkipWithError("the battle could not be built");
        GameBLL::destory();
        return;
    }
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.runWithScene(scene);
    runner.runFrame(0.0f);
    HeroBase* hero = battle->getMainHero();
    hero->setInitPosition({300.0f, 128.0f});
    GameUILayer* hud = battle->getHudLayer();
    GameLayer* layer = battle->getGameLayer();
    const engine::Point ground{900.0f, 128.0f};  // out of the hero's reach: every drop is tested, none taken
    auto topUp = [&] {
        for (std::size_t i = rewards->getDrops().size(); i < kDrops; ++i) {
            if (i % 4 == 0)
                rewards->addOneEquip(ground, static_cast<int>(i % 30));
            else
                rewards->addOneGold(ground);
        }
    };
    auto restartDials = [&] {
        for (int s = 0; s < 4; ++s) {
            engine::Button* button = hud->skillButton(s);
            if (button && button->isTouchEnabled())
                hud->setButtonProgressTimer(button, 2.0f + static_cast<float>(s), 0.0f);
        }
    };
    topUp();
    restartDials();
    engine::Renderer renderer;
    const engine::ShowAllViewport viewport = engine::ShowAllViewport::compute({1280, 720}, 1280, 720);
    engine::ActionRunner& actions = engine::ActionRunner::instance();
    int frame = 0;
    std::size_t quads = 0;
    double dropsSeen = 0.0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        if (++frame % kComboFrames == 0) {
            battle->viewComboCount();
            hero->getHeroModel()->health = 100 + frame % 400;
            hud->updateHeroState(hero, true);
        }
        restartDials();
        topUp();
        actions.tick(kFrame);
        rewards->update(kFrame);
        dropsSeen += static_cast<double>(rewards->getDrops().size());
        renderer.beginFrame(viewport);
        layer->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        hud->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        quads = renderer.recordedQuads();
        benchmark::DoNotOptimize(quads);
        renderer.discardFrame();
        engine::ReleasePool::instance().drain();
    }
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["drops"] = benchmark::Counter(dropsSeen, benchmark::Counter::kAvgIterations);
    state.counters["quads_per_frame"] = static_cast<double>(quads);

    runner.end();
    GameBLL::destory();
    LevelBLL::destory();
    engine::ArmatureDataRegistry::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::ReleasePool::instance().drain();
}
BENCHMARK(BM_HudAndDrops)->Unit(benchmark::kMicrosecond);

}  // namespace

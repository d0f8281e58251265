// BM_Battle100Enemies/N: one frame of a running arena battle (level 1's map) with two heroes and N enemies
// (records 0..2, spread over the map) on their real armatures and behaviour trees, built through
// GameBLL::createGame. Heroes and enemies get health enough never to fall, so the count stays N; the
// level's own waves are taken out first. Twenty projectiles are kept in flight through the bullet store,
// half the main hero's chain arrows against the enemies, half enemy shots against the heroes, each made and
// aimed the way the game fires it; a projectile whose flight ended is fired again after the frame. One
// iteration is one scene-runner frame: action runner and armature animation, the battle controller's update
// (both sides' trees, movement, hit boxes, the projectiles' flights and hits) and the release pool, then a
// visit of the scene into the renderer's quad list, which is discarded (CPU only, no GL drawing), and the
// re-firing. Pinned to one core; the cost should grow linearly with N (compare the per-actor counter); the
// counters give the frame's heap allocations on this thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ActorBenchWorld.h"
#include "AllocationCounter.h"
#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/EnemyBow.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/GameObject/HeroBow.h"
#include "OneCore.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kToughness = 1000000000;
constexpr std::size_t kBullets = 20;
constexpr int kShooterEvery = 5;  // every fifth enemy is a straight shooter, the others records 0..2

// A chain arrow of the main hero: straight across the map in the direction it faces, stopping at the first
// enemy it strikes.
bool fireArrow(GameBLL& battle) {
    HeroBase* archer = battle.getMainHero();
    BulletObject* arrow = BulletObject::create();
    if (!archer || !arrow)
        return false;
    if (engine::Sprite* picture = engine::Sprite::createWithFrameName("v_arrow_1.png")) {
        picture->setFlippedX(!archer->getFacing());
        arrow->setSprite(picture);
    }
    arrow->setAttackType(BulletObject::HitsEnemies);
    arrow->setAttackObject(archer);
    arrow->setRepelPower(8.0f);
    arrow->setAttack(1);
    const engine::Point at = archer->position() + engine::Point{0.0f, 120.0f};
    const float sign = archer->getFacing() ? 1.0f : -1.0f;
    arrow->setPosition(at);
    arrow->setTargetPos(at + engine::Point{sign * static_cast<float>(battle.getMaxMapWidth()), 0.0f},
                        HeroBow::kArrowSpeed);
    BulletBLL::getInstance()->addBullet(arrow);
    return true;
}

// A ranged enemy's shot from the given enemy, as its attack fires it.
bool fireShot(EnemyBase& shooter) {
    BulletObject* shot = EnemyShot::make(shooter);
    if (!shot)
        return false;
    shot->setTargetPos(EnemyShot::end(shooter), EnemyBow::kShotSpeed);
    BulletBLL::getInstance()->addBullet(shot);
    EnemyShot::spin(shooter, shot);
    return true;
}

// The first enemy record that shoots straight with a picture of its own, or -1.
int straightShooterRecord() {
    EnemyModelBLL* records = EnemyModelBLL::create(GameDatabase::path());
    if (!records || !records->isLoaded())
        return -1;
    for (int id = 0; id < GameObjectFactory::kEnemyKinds; ++id) {
        const EnemyModel* record = records->getEnemy(id);
        if (record && record->kind == 1 && record->bulletPicture[0] != '\0' &&
            engine::SpriteFrameCache::instance().find(record->bulletPicture))
            return id;
    }
    return -1;
}

// Fires until at least kBullets projectiles fly (the heroes' own attacks may add more), alternating sides
// (enemy shots from the shooters in turn); gives the number fired.
std::size_t topUp(GameBLL& battle, const std::vector<EnemyBase*>& shooters, std::size_t& turn) {
    std::size_t fired = 0;
    while (BulletBLL::getInstance()->getBullets().size() < kBullets) {
        const bool ok =
            (turn % 2 == 0) ? fireArrow(battle) : fireShot(*shooters[(turn / 2) % shooters.size()]);
        ++turn;
        if (!ok)
            break;
        ++fired;
    }
    return fired;
}

void BM_Battle100Enemies(benchmark::State& state) {
    ActorBenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no headless GL context or writable folder");
        return;
    }
    const bench::OneCore pinned;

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
    const int shooterRecord = straightShooterRecord();
    std::vector<EnemyBase*> shooters;
    for (int i = 0; i < count; ++i) {
        const bool shoots = shooterRecord >= 0 && i % kShooterEvery == 0;
        EnemyBase* enemy = GameObjectFactory::getEnemy(shoots ? shooterRecord : i % 3, 1);
        if (!enemy)
            continue;
        if (shoots)
            shooters.push_back(enemy);
        enemy->getEnemyModel()->health = kToughness;
        enemy->puton({200.0f + static_cast<float>((i * 97) % 2200), 128.0f});
        enemy->setOrderID(static_cast<int>(battle->getEnemies().size()));
        battle->addEnemy(enemy);
    }
    if (static_cast<int>(battle->getEnemies().size()) != count || shooters.empty()) {
        state.SkipWithError("the enemies could not be made");
        runner.end();
        GameBLL::destory();
        return;
    }
    battle->pressButton(AttackButtonAttack);
    engine::Renderer renderer;
    const engine::ShowAllViewport viewport = engine::ShowAllViewport::compute({1280, 720}, 1280, 720);
    std::size_t turn = 0;
    const auto frame = [&] {
        runner.runFrame(kFrame);
        renderer.beginFrame(viewport);
        scene->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        const std::size_t quads = renderer.recordedQuads();
        renderer.discardFrame();
        return quads;
    };
    // Warm-up: the trees pick their branches, the armatures cache their first poses, the projectiles'
    // flights spread out.
    for (int i = 0; i < 60; ++i) {
        (void)frame();
        if (i % 3 == 0)
            (void)topUp(*battle, shooters, turn);
    }
    (void)topUp(*battle, shooters, turn);
    if (BulletBLL::getInstance()->getBullets().size() < kBullets) {
        state.SkipWithError("the projectiles could not be fired");
        runner.end();
        GameBLL::destory();
        return;
    }

    std::size_t quads = 0;
    std::size_t fired = 0;
    const GameBLL::Tally tallyBefore = battle->getTally();
    const std::uint64_t allocationsBefore = bench::threadAllocationCount();
    for (auto _ : state) {
        quads += frame();
        fired += topUp(*battle, shooters, turn);
    }
    const std::uint64_t allocations = bench::threadAllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["quads_per_frame"] =
        benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
    state.counters["refired_per_frame"] =
        benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
    // Shows the frame's fighting: blows struck each way per frame (melee and projectiles).
    state.counters["blows_given_per_frame"] =
        benchmark::Counter(static_cast<double>(battle->getTally().blowsGiven - tallyBefore.blowsGiven),
                           benchmark::Counter::kAvgIterations);
    state.counters["blows_taken_per_frame"] =
        benchmark::Counter(static_cast<double>(battle->getTally().blowsTaken - tallyBefore.blowsTaken),
                           benchmark::Counter::kAvgIterations);
    state.counters["bullets"] = static_cast<double>(BulletBLL::getInstance()->getBullets().size());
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
}
BENCHMARK(BM_Battle100Enemies)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

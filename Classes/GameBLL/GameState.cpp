#include "Classes/GameBLL/GameState.h"

#include <vector>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "engine/armature/Armature.h"

namespace {

void setActorPaused(BaseActionObject* actor, bool paused) {
    if (engine::Armature* armature = actor->getArmature()) {
        if (paused)
            armature->animation().pause();
        else
            armature->animation().resume();
    }
    if (paused)
        actor->pause();
    else
        actor->resume();
}

// Enemies, then the projectiles (cannon shells included), then heroes.
void setBattlePaused(GameBLL* owner, bool paused) {
    const std::vector<engine::Retained<EnemyBase>> enemies = owner->getEnemies();
    for (const auto& enemy : enemies)
        setActorPaused(enemy.get(), paused);
    BulletBLL::getInstance()->setPaused(paused);
    const std::vector<engine::Retained<HeroBase>> heroes = owner->getHeroes();
    for (const auto& hero : heroes)
        setActorPaused(hero.get(), paused);
}

}  // namespace

GameStateReadly* GameStateReadly::instance() {
    static GameStateReadly state;
    return &state;
}

GameStateRun* GameStateRun::instance() {
    static GameStateRun state;
    return &state;
}

GameStatePause* GameStatePause::instance() {
    static GameStatePause state;
    return &state;
}

GameStateFinish* GameStateFinish::instance() {
    static GameStateFinish state;
    return &state;
}

GameStateGlobal* GameStateGlobal::instance() {
    static GameStateGlobal state;
    return &state;
}

void GameStateRun::enter(GameBLL* owner) {
    owner->clearLatchedButtons();
}

void GameStateRun::executeTime(GameBLL* owner, float dtSeconds) {
    // Copies: an update may kill, remove or switch heroes (which reverses the list) and remove enemies.
    // The copies reuse the controller's buffers, so a frame allocates nothing for them.
    for (const auto& hero : owner->copyHeroesForUpdate())
        hero->update(dtSeconds);
    for (const auto& enemy : owner->copyEnemiesForUpdate())
        enemy->update(dtSeconds);
    owner->releaseUpdateCopies();
    // The camera follows where the heroes ended up this frame, inside the open map.
    owner->keepHeroesOnOpenMap();
    if (GameLayer* layer = owner->getGameLayer())
        layer->scroolViewScree();
    owner->updateBullets(dtSeconds);
    owner->updateRewards(dtSeconds);
    owner->updateLevelCollision(dtSeconds);
}

void GameStatePause::executeTime(GameBLL* owner, float /*dtSeconds*/) {
    setBattlePaused(owner, true);
}

void GameStatePause::exit(GameBLL* owner) {
    setBattlePaused(owner, false);
}

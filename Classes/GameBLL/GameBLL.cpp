/*
 * Runs one battle from the building of its scene to victory or defeat. A single controller is
 * ticked by the scheduler: each frame goes to a state machine, then the heroes are pushed back
 * onto the open part of the map. Enemy waves come from the level logic, pass through delayed
 * sequences on the battle layer into the enemy list, and once the list is empty and nobody is on
 * the way, either the next area opens or the victory is queued. Hits and experience are dealt over
 * copies of the lists, because a struck object may leave them. Delayed steps look the controller
 * up again when they run, so after teardown they do nothing.
 */
#include "Classes/GameBLL/GameBLL.h"

#include <algorithm>
#include <cstring>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/GameState.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/RewardEquipBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "Classes/UI/GameUILayer.h"
#include "Classes/UI/PauseLayer.h"
#include "Classes/UI/PopFinishBuyHeroLayer.h"
#include "Classes/UI/PopOverLayer.h"
#include "Classes/UI/WinLayer.h"
#include "Classes/YvSystem.h"
#include "YvLib/YvOBB.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace {

// Set by instance(), cleared by destory() or the destructor; null means that no battle exists.
GameBLL* gInstance = nullptr;

// Tag of the map layer's zoom action: a new zoom replaces the one still running.
constexpr int kZoomTag = 7789;
// Local z-order of heroes and of the HUD above the battle layer.
constexpr int kHeroZOrder = 10000000;
constexpr int kHudZOrder = 1;
// Local z-order of the pop-ups on the HUD.
constexpr int kPopZOrder = 10000000;

// A step of a deferred sequence that runs `step` on the controller if it still exists; after teardown a
// stray call does nothing and never creates a new controller.
template <typename Step>
engine::TimedAction* onController(Step step) {
    return engine::Callback::create([step]() {
        if (GameBLL* battle = GameBLL::existing())
            step(battle);
    });
}

// Called inside the queued steps, so it gives the hero's place when the step runs, not when it was
// queued. Without a main hero it falls back to a default point.
engine::Point mainHeroPosition(GameBLL* battle) {
    HeroBase* hero = battle->getMainHero();
    return hero ? hero->position() : engine::Point{};
}

}  // namespace

// Builds the controller on the first call, which also starts its per-frame update. Code that may
// run after the battle ended uses existing() instead, which never creates one.
GameBLL* GameBLL::instance() {
    if (!gInstance)
        gInstance = new GameBLL();
    return gInstance;
}

GameBLL* GameBLL::existing() {
    return gInstance;
}

void GameBLL::destory() {
    if (!gInstance)
        return;
    GameBLL* old = gInstance;
    // Cleared before the release, so whatever runs during teardown already sees existing() as
    // null.
    gInstance = nullptr;
    // Nothing queued on the battle's layers may run against a controller that is gone.
    if (old->gameLayer_) {
        old->gameLayer_->stopAllActions();
        if (engine::Node* map = old->gameLayer_->getMapLayer())
            map->stopAllActions();
    }
    old->release();
}

// gInstance is still null while this runs, so nothing called from here may use instance(): it
// would build a second controller. The scheduler's call-back holds a plain `this`; updateId_ is
// kept so the destructor can unregister it.
GameBLL::GameBLL() : fsm_(new StateMachine<GameBLL>(this)), rewards_(new RewardEquipBLL()) {
    fsm_->setCurrState(GameStateReadly::instance());
    updateId_ =
        engine::Scheduler::instance().addSystemUpdate(0, [this](float dtSeconds) { update(dtSeconds); });
}

GameBLL::~GameBLL() {
    // After destory() the pointer is already null or may belong to a newer battle; only a pointer
    // to this object is cleared.
    if (gInstance == this)
        gInstance = nullptr;
    // Unregistered before anything is freed, because update() uses the state machine.
    engine::Scheduler::instance().removeSystemUpdate(updateId_);
    // Whatever ended the battle, the next screen runs at normal speed.
    engine::Scheduler::instance().setTimeScale(1.0f);
    delete fsm_;
    // Drops still on the ground stay with the battle layer; their call-backs find no store and do nothing.
    rewards_->release();
    LevelBLL::destory();
    BulletBLL::destroyInstance();
    if (gameLayer_)
        gameLayer_->release();
    if (hudLayer_)
        hudLayer_->release();
}

// States are single shared instances, so comparing addresses identifies them.
const char* GameBLL::stateName() const {
    const State<GameBLL>* state = fsm_->getCurrState();
    if (state == GameStateReadly::instance())
        return "ready";
    if (state == GameStateRun::instance())
        return "run";
    if (state == GameStatePause::instance())
        return "pause";
    if (state == GameStateFinish::instance())
        return "finish";
    if (state == GameStateGlobal::instance())
        return "global";
    return "none";
}

// Refills a member vector, so its storage is reused from call to call. The entries keep their
// heroes alive until releaseUpdateCopies(). The next call overwrites the list, so a walk over the
// returned reference must not be nested in another.
const std::vector<engine::Retained<HeroBase>>& GameBLL::copyHeroesForUpdate() {
    heroesForUpdate_.assign(heroes_.begin(), heroes_.end());
    return heroesForUpdate_;
}

const std::vector<engine::Retained<EnemyBase>>& GameBLL::copyEnemiesForUpdate() {
    enemiesForUpdate_.assign(enemies_.begin(), enemies_.end());
    return enemiesForUpdate_;
}

// Drops the references the copies hold; an object already removed from the battle may be destroyed
// here. The vectors keep their capacity.
void GameBLL::releaseUpdateCopies() {
    heroesForUpdate_.clear();
    enemiesForUpdate_.clear();
}

engine::Scene* GameBLL::createGame(const LevelModel* level) {
    if (!level) {
        ENGINE_LOG_ERROR("battle", "GameBLL::createGame: no level record; no battle built");
        return nullptr;
    }
    // The battle keeps its own copy, and the layer is given a pointer to that copy rather than to
    // the caller's record.
    std::memcpy(static_cast<void*>(&levelModel_), level, sizeof(LevelModel));
    // A text that fills its whole array has no terminator; its last byte is given up for one.
    levelModel_.background[sizeof(levelModel_.background) - 1] = '\0';
    levelModel_.script[sizeof(levelModel_.script) - 1] = '\0';
    // Has to come before addLevelHeroes(), which asks the level logic for the hero list.
    LevelBLL::instance()->parse(level);
    animateSpeed(1.0f);
    resetAllButtons();

    engine::Scene* scene = engine::Scene::create();
    GameLayer* layer = GameLayer::create();
    if (!scene || !layer)
        return nullptr;
    // Set before the heroes are made: addHero() puts a hero on the layer only when there is one.
    setGameLayer(layer);
    scene->addChild(layer);
    layer->loadData(&levelModel_);

    addLevelHeroes();
    if (!mainHero_)
        ENGINE_LOG_WARN("battle", "GameBLL::createGame: the level logic names no hero that could be made");

    // Built after the heroes, so that it can show the main hero's state and picture at once.
    GameUILayer* hud = GameUILayer::create();
    if (hud) {
        setHudLayer(hud);
        scene->addChild(hud, kHudZOrder);
        if (mainHero_) {
            hud->updateHeroState(mainHero_, false);
            hud->updateHeroImg(mainHero_);
        }
    }
    return scene;
}

void GameBLL::setGameLayer(GameLayer* layer) {
    if (layer == gameLayer_)
        return;
    // The new layer is retained before the old one is released, so it survives even if the old one
    // held the last reference to it.
    if (layer)
        layer->retain();
    if (gameLayer_)
        gameLayer_->release();
    gameLayer_ = layer;
}

void GameBLL::setHudLayer(GameUILayer* layer) {
    if (layer == hudLayer_)
        return;
    if (layer)
        layer->retain();
    if (hudLayer_)
        hudLayer_->release();
    hudLayer_ = layer;
}

HeroBase* GameBLL::makeHero(int index) {
    return GameObjectFactory::getHero(index);
}

// Makes the level's heroes in list order, skipping an index that yields none. The first one made
// becomes the main hero, but only if mainHero_ is null on entry, so heroRelive() clears it first.
// On an empty list the main hero thus ends up at index 0.
void GameBLL::addLevelHeroes() {
    const std::vector<int> indices = LevelBLL::instance()->getHeroList();
    for (int index : indices) {
        HeroBase* hero = makeHero(index);
        if (!hero)
            continue;
        hero->setMainHero(false);
        addHero(hero);
        if (!mainHero_) {
            mainHero_ = hero;
            hero->setMainHero(true);
        }
    }
}

void GameBLL::gameStart() {
    animateSpeed(1.0f);
    fsm_->changeState(GameStateRun::instance());
}

void GameBLL::gamePause() {
    if (!hudLayer_)
        return;
    // One pause pop-up at a time, and only over a running battle.
    if (fsm_->getCurrState() != GameStateRun::instance()) {
        // The state is only read here; this method adds the pop-up and does not switch to the
        // pause state itself.
        ENGINE_LOG_INFO("battle", "GameBLL::gamePause: the battle is not running (%s); no pause",
                        stateName());
        return;
    }
    if (PauseLayer* pause = PauseLayer::create())
        hudLayer_->addChild(pause, kPopZOrder);
}

void GameBLL::gameWin() {
    if (victoryPaid_) {
        ENGINE_LOG_WARN("battle", "GameBLL::gameWin: this battle's victory is already paid");
        return;
    }
    // Set before anything is paid, so a second call cannot pay again. It also stops the battle
    // clock in update().
    victoryPaid_ = true;
    LevelBLL* level = LevelBLL::instance();
    // A trial battle pays nothing and shows an offer for the hero just played instead. Hero ids
    // start at 1 and indices at 0, hence the - 1; without a main hero the index is -1.
    if (level->getIsTryGame()) {
        const int index = mainHero_ ? mainHero_->getHeroModel()->id - 1 : -1;
        PopFinishBuyHeroLayer* offer = PopFinishBuyHeroLayer::create();
        if (offer && hudLayer_) {
            offer->setHeroIndex(index);
            hudLayer_->addChild(offer, kPopZOrder);
        }
        return;
    }
    const int id = levelModel_.id;
    battleDiamonds_ = 1;
    // Grows with the square of the level: level 1 gives (0 + 20) * 4 = 80, level 5 gives (16 + 20)
    // * 4 = 144. Each hero gets the full amount and battleExp_ sums them, so two heroes on level 5
    // add 288.
    const int experience = ((id - 1) * (id - 1) + 20) * 4;
    const std::vector<engine::Retained<HeroBase>> heroes = heroes_;
    for (const auto& hero : heroes) {
        hero->addExp(experience);
        battleExp_ += experience;
    }
    // The integer division adds 20 gold at every fifth level: level 4 pays 0 + 20 + 100 = 120,
    // level 5 pays 20 + 25 + 100 = 145.
    const int gold = (id / 5) * 20 + id * 5 + 100;
    tally_.victoryGold = gold;
    if (PlayerBLL* player = PlayerBLL::create()) {
        player->addDia(battleDiamonds_);
        player->addGold(gold);
        player->setOpenLevelID(id, level->getIsBossLevel());
    }
    ENGINE_LOG_INFO("battle", "GameBLL::gameWin: level %d paid %d experience per hero, %d gold, %d diamond",
                    id, experience, gold, battleDiamonds_);
    if (hudLayer_) {
        if (WinLayer* win = WinLayer::create())
            hudLayer_->addChild(win, kPopZOrder);
    }
}

void GameBLL::gameOver() {
    defeated_ = true;
    // The running state is left even when no pop-up can be shown.
    fsm_->changeState(GameStateReadly::instance());
    PopOverLayer* defeat = hudLayer_ ? PopOverLayer::create() : nullptr;
    if (!defeat)
        return;
    // Captures nothing: the controller may be gone by the time a button is pressed, and one of the
    // choices destroys it.
    defeat->callback = [](PopOverLayer* pop) {
        switch (pop->getTypeID()) {
            case PopOverLayer::kRestart:
                YvSystem::getInstance()->sendEvent(EventRestart);
                break;
            case PopOverLayer::kLeave:
                // Torn down before the event is sent, so the time scale is reset before the map
                // screen is asked for.
                GameBLL::destory();
                YvSystem::getInstance()->sendEvent(EventMainMap);
                break;
            case PopOverLayer::kRevive:
                if (GameBLL* battle = GameBLL::existing()) {
                    // New heroes are in place before the running state resumes, so its first frame
                    // finds a main hero.
                    battle->heroRelive();
                    battle->getFSM()->changeState(GameStateRun::instance());
                    // Undoes the zoom of the defeat almost at once, with the anchor back at the
                    // map's origin corner.
                    battle->animateScale({0.0f, 0.0f}, 1.0f, 0.01f);
                }
                // Comes last, since removing the pop-up may free it together with this callback.
                pop->removeFromParent(true);
                break;
            default:
                break;
        }
    };
    hudLayer_->addChild(defeat, kPopZOrder);
}

// Replaces the heroes with newly made ones instead of healing the old. They all start where the
// last hero in the old list stood, or at (128, 128) if the list was empty.
void GameBLL::heroRelive() {
    engine::Point at{128.0f, 128.0f};
    // Keeps the old heroes alive until the end of the method, while they leave both the layer and
    // the list.
    const std::vector<engine::Retained<HeroBase>> old = heroes_;
    for (const auto& hero : old) {
        at = hero->position();
        hero->removeFromParent(true);
    }
    heroes_.clear();
    // Must be null here, or addLevelHeroes() would not choose a new main hero.
    mainHero_ = nullptr;
    addLevelHeroes();
    for (const auto& hero : heroes_)
        hero->setInitPosition(at);
    if (hudLayer_ && mainHero_)
        hudLayer_->updateHeroState(mainHero_, true);
}

// Swaps the two heroes: [A, B] becomes [B, A], so the main hero is again at index 0. Nothing
// changes with fewer than two heroes or when the second one is dead.
void GameBLL::changeHero() {
    if (heroes_.size() < 2 || heroes_[1]->getBodyState() == GameEnum::Dead)
        return;
    std::reverse(heroes_.begin(), heroes_.end());
    mainHero_ = heroes_[0].get();
    mainHero_->setMainHero(true);
    heroes_[1]->setMainHero(false);
    if (gameLayer_)
        gameLayer_->setViewScreeCenter(mainHero_->position());
    if (hudLayer_) {
        hudLayer_->updateHeroState(mainHero_, false);
        hudLayer_->updateHeroImg(mainHero_);
    }
}

// Unlike changeHero(), leaves the former main hero's flag alone, because removeHero() has already
// taken that hero off the list. Null means that nobody is left to lead, and then only the pointer
// is changed.
void GameBLL::promoteMainHero(HeroBase* hero) {
    mainHero_ = hero;
    if (!hero)
        return;
    hero->setMainHero(true);
    if (gameLayer_)
        gameLayer_->setViewScreeCenter(hero->position());
    if (hudLayer_) {
        hudLayer_->updateHeroState(hero, false);
        hudLayer_->updateHeroImg(hero);
        hudLayer_->refreshSkillButtons();
    }
}

void GameBLL::attackForHero(HeroBase* attacker, AttackObject* attack) {
    if (!attack)
        return;
    bool hit = false;
    // A struck enemy may leave the list while it takes the hit: walk a copy.
    const std::vector<engine::Retained<EnemyBase>> enemies = enemies_;
    for (const auto& enemy : enemies) {
        if (enemy->getBodyState() == GameEnum::Dead)
            continue;
        if (enemy->getOBB()->isCollidWithYvOBB(*attack->getOBB())) {
            const long before = enemy->getEnemyModel()->health;
            // Each enemy gets its own clone, so one enemy's handling of the blow cannot affect the
            // next.
            enemy->beAttack(attack->clone());
            ++tally_.blowsGiven;
            // Counts only health really lost: an enemy with 30 health that falls to -20 adds 30,
            // and one whose health rises adds 0.
            tally_.damageDealt +=
                std::max(0L, before - std::max(0L, static_cast<long>(enemy->getEnemyModel()->health)));
            hit = true;
        }
    }
    // The combo grows by one per attack, however many enemies it struck, and only for the main
    // hero's attacks.
    if (hit && attacker && attacker == mainHero_)
        viewComboCount();
}

void GameBLL::attackForEnemy(AttackObject* attack) {
    if (!attack)
        return;
    const engine::Rect range = attack->getAttRange();
    const std::vector<engine::Retained<HeroBase>> heroes = heroes_;
    for (const auto& hero : heroes) {
        const float x = hero->position().x;
        // Only the horizontal position decides, and both edges are excluded: a range starting at
        // 100 and 50 wide strikes heroes with 100 < x < 150.
        if (x > range.origin.x && x < range.origin.x + range.size.width) {
            const long before = hero->getHeroModel()->health;
            hero->beAttack(attack->clone());
            ++tally_.blowsTaken;
            tally_.damageTaken +=
                std::max(0L, before - std::max(0L, static_cast<long>(hero->getHeroModel()->health)));
        }
    }
}

void GameBLL::update(float dtSeconds) {
    // The battle clock stands still once the battle is won or lost.
    if (!victoryPaid_ && !defeated_)
        tally_.seconds += dtSeconds;
    fsm_->updateTime(dtSeconds);
    // Runs after the state machine, so a step beyond the limits made in this frame is taken back
    // within the same frame.
    keepHeroesOnOpenMap();
}

void GameBLL::keepHeroesOnOpenMap() {
    if (!gameLayer_)
        return;
    const float limit = gameLayer_->getOpenWidth();
    constexpr float first = GameLayer::kHeroLeftLimit;
    for (const auto& hero : heroes_) {
        const float x = hero->position().x;
        if (x < first)
            hero->setPositionX(first);
        else if (x > limit)
            hero->setPositionX(limit);
    }
}

// Releases the next wave once the field is empty, nobody is on the way and groups are still
// pending. The timer keeps growing while these conditions fail, so the first test after a long
// fight comes at once and later ones at least half a second apart.
void GameBLL::updateLevelCollision(float dtSeconds) {
    spawnTimer_ += dtSeconds;
    LevelBLL* level = LevelBLL::instance();
    if (spawnTimer_ <= 0.5f || !enemies_.empty() || arrivingEnemies_ > 0 || !level->hasPendingGroups())
        return;
    // Reset even when no group is released below, which limits the position test to about twice a
    // second.
    spawnTimer_ = 0.0f;
    std::vector<engine::Retained<EnemyGroup>> released;
    // Where the battle holds the hero: one walking into the open edge steps past it within the frame and is
    // put back after it, and must still count as standing at the edge (inside the area that ends there).
    engine::Point at = mainHeroPosition(this);
    if (gameLayer_)
        at.x = std::clamp(at.x, 0.0f, gameLayer_->getOpenWidth());
    level->getEnemyRect(at, released);
    std::vector<engine::TimedAction*> steps;
    for (const auto& entry : released) {
        // Counted from the release on, so the wave is alive while its entries wait for their turn.
        arrivingEnemies_ += static_cast<int>(entry->entry.size.width);
        // Copied by value into the step, because it runs after `released` has gone out of scope.
        const std::string config = entry->entryText;
        const engine::Rect area = entry->area;
        steps.push_back(
            onController([config, area](GameBLL* battle) { battle->addEnemyConfig(config, area); }));
        steps.push_back(engine::Delay::create(YvTools::getRandFloat(0.0f, 1.0f)));
    }
    if (!steps.empty()) {
        // A wave is timed from its release, not from the arrival of its first enemy.
        waveStartedAt_ = tally_.seconds;
        runOnBattleLayer(steps);
    }
}

void GameBLL::addEnemyConfig(const std::string& config, engine::Rect groupArea) {
    const engine::Rect entry = engine::parseRect(config);
    // Has to equal the count updateLevelCollision() added for this entry; a lower one would leave
    // arrivingEnemies_ above zero, and the wave would never end.
    const int count = static_cast<int>(entry.size.width);
    std::vector<engine::TimedAction*> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(onController([entry](GameBLL* battle) { battle->readyAddEnemy(entry); }));
        steps.push_back(engine::Delay::create(YvTools::getRandFloat(0.0f, 1.0f)));
    }
    // Each entry plays its own sequence, so the enemies of several entries can arrive interleaved.
    if (!steps.empty())
        runOnBattleLayer(steps);
    // Opens the map up to the right edge of the group's area, without waiting for the queued
    // enemies.
    if (gameLayer_)
        gameLayer_->setMapMoveWidth(groupArea.maxX());
}

void GameBLL::readyAddEnemy(engine::Rect entry) {
    // Counted off before any early return, so an enemy that cannot be made does not hold the wave
    // open.
    if (arrivingEnemies_ > 0)
        --arrivingEnemies_;
    EnemyBase* enemy =
        GameObjectFactory::getEnemy(static_cast<int>(entry.origin.x), static_cast<int>(entry.origin.y));
    if (!enemy || !mainHero_ || !gameLayer_) {
        if (!enemy)
            ENGINE_LOG_WARN("battle",
                            "GameBLL::readyAddEnemy: entry {{%g,%g},{%g,%g}} made no enemy; skipped",
                            entry.origin.x, entry.origin.y, entry.size.width, entry.size.height);
        // When the last awaited enemy fails to appear, no removeEnemy() will follow to end the
        // wave, so it is ended here.
        if (enemies_.empty() && arrivingEnemies_ == 0)
            wavesEmptied();
        return;
    }
    const engine::Point mapPoint = mainHero_->position();
    float screenX = mapPoint.x;
    if (engine::Node* map = gameLayer_->getMapLayer())
        screenX = map->convertToWorldSpace(mapPoint).x;
    // Map x of the screen's left edge, with the map at scale 1: a hero at map x 2000 and screen x
    // 600 gives 1400, and the right edge is then 2680.
    const float leftX = mapPoint.x - screenX;
    const float rightX = leftX + 1280.0f;
    const int mode = static_cast<int>(entry.size.height);
    float x = 0.0f;
    // With edges 1400 and 2680, mode 2 places the enemy off screen at 1000..1400, mode 3 off
    // screen at 2680..3080, and any other mode in view at 1500..2580.
    switch (mode) {
        case 2:
            x = YvTools::getRandFloat(leftX - 400.0f, leftX);
            break;
        case 3:
            x = YvTools::getRandFloat(rightX, rightX + 400.0f);
            break;
        default:
            x = YvTools::getRandFloat(leftX + 100.0f, rightX - 100.0f);
            break;
    }
    const float y = LevelBLL::instance()->getLevelHeight();
    enemy->puton({x, y});
    // Read before the enemy is added, so the size equals the index it is about to get;
    // removeEnemy() keeps the two equal.
    enemy->setOrderID(static_cast<int>(enemies_.size()));
    addEnemy(enemy);
    // Mode 1 uses the in-view position of the default case and adds an effect and a short shake to
    // the arrival.
    if (mode == 1) {
        if (engine::Node* map = gameLayer_->getMapLayer())
            EffectBLL::getInstance()->addEffect(map, "effect_14", {x, y}, true);
        shake(0.3f, 8.0f, 8.0f);
    }
}

void GameBLL::updateBullets(float dtSeconds) {
    BulletBLL::getInstance()->update(dtSeconds);
}

void GameBLL::updateRewards(float dtSeconds) {
    rewards_->update(dtSeconds);
}

void GameBLL::addHero(HeroBase* hero) {
    if (!hero)
        return;
    heroes_.emplace_back(hero);
    hero->setZOrder(kHeroZOrder);
    if (gameLayer_)
        gameLayer_->addGameObject(hero);
}

void GameBLL::removeHero(HeroBase* hero) {
    if (!hero)
        return;
    if (heroes_.size() == 1) {
        // The last hero stays in the list: zoom back, normal speed, and a second later the defeat.
        runOnBattleLayer({
            onController([](GameBLL* battle) { battle->animateScale(mainHeroPosition(battle), 1.0f, 1.2f); }),
            onController([](GameBLL* battle) { battle->animateSpeed(1.0f); }),
            engine::Delay::create(1.0f),
            onController([](GameBLL* battle) { battle->gameOver(); }),
        });
        return;
    }
    // Called from the hero's own death callback: it stays alive until that returns.
    engine::Retained<HeroBase> keep(hero);
    auto it = std::find_if(heroes_.begin(), heroes_.end(),
                           [hero](const engine::Retained<HeroBase>& h) { return h.get() == hero; });
    if (it == heroes_.end())
        return;
    // Erased before a successor is chosen, so front() is the next hero in line.
    heroes_.erase(it);
    if (mainHero_ == hero)
        promoteMainHero(heroes_.empty() ? nullptr : heroes_.front().get());
    if (hudLayer_)
        hudLayer_->updateSwitchButton();
    hero->removeFromParent(true);
}

void GameBLL::addEnemy(EnemyBase* enemy) {
    if (!enemy)
        return;
    if (gameLayer_)
        gameLayer_->addGameObject(enemy);
    enemies_.emplace_back(enemy);
}

void GameBLL::removeEnemy(EnemyBase* enemy) {
    if (!enemy)
        return;
    engine::Retained<EnemyBase> keep(enemy);
    if (gameLayer_)
        gameLayer_->removeGameObject(enemy);
    auto it = std::find_if(enemies_.begin(), enemies_.end(),
                           [enemy](const engine::Retained<EnemyBase>& e) { return e.get() == enemy; });
    // An enemy that is not in the list ends here, so a repeated call cannot finish the same wave
    // twice.
    if (it == enemies_.end())
        return;
    enemies_.erase(it);
    // Closes the gap in the order ids: removing 1 from 0, 1, 2 leaves 0, 1.
    for (std::size_t i = 0; i < enemies_.size(); ++i)
        enemies_[i]->setOrderID(static_cast<int>(i));
    // Enemies of the released group still on their way count as alive.
    if (!enemies_.empty() || arrivingEnemies_ > 0)
        return;
    wavesEmptied();
}

// Called when the enemy list is empty and nobody is on the way. It closes the wave's timing, then
// either queues the victory or opens the next area; the next wave itself is released by
// updateLevelCollision().
void GameBLL::wavesEmptied() {
    if (waveStartedAt_ >= 0.0f) {
        tally_.waveSeconds.push_back(tally_.seconds - waveStartedAt_);
        // A negative start means that no wave is being timed, so each duration is recorded once.
        waveStartedAt_ = -1.0f;
    }
    LevelBLL* level = LevelBLL::instance();
    engine::Rect next;
    if (!level->nextPendingArea(next)) {
        // The level is cleared: zoom back, normal speed, and a second later the victory.
        runOnBattleLayer({
            onController([](GameBLL* battle) { battle->animateScale(mainHeroPosition(battle), 1.0f, 1.2f); }),
            onController([](GameBLL* battle) { battle->animateSpeed(1.0f); }),
            engine::Delay::create(1.0f),
            onController([](GameBLL* battle) { battle->gameWin(); }),
        });
        return;
    }
    // The sign to move on appears only when the next area reaches beyond the open map: with 1280
    // open and an area ending at 2560 it shows and the map opens to 2560; an area that is already
    // open needs neither.
    if (gameLayer_ && gameLayer_->getMapMoveWidth() < next.maxX()) {
        if (hudLayer_)
            EffectBLL::getInstance()->addShowGo(hudLayer_);
        gameLayer_->setMapMoveWidth(next.maxX());
    }
}

void GameBLL::enemyWillDie(EnemyBase* enemy) {
    if (!enemy)
        return;
    ++tally_.kills;
    LevelBLL* level = LevelBLL::instance();
    // Trial battles give neither drops nor experience.
    if (!level->getIsTryGame()) {
        // Boss levels roll 100: only kinds above that can drop there, and no coins are thrown.
        if (level->getIsBossLevel())
            rewards_->dropOneEquip(enemy, 100.0f);
        else
            rewards_->randDrop(enemy);
        const int experience = enemy->getEnemyModel()->experience;
        const std::vector<engine::Retained<HeroBase>> heroes = heroes_;
        for (const auto& hero : heroes) {
            hero->addExp(experience);
            battleExp_ += experience;
        }
    }
    if (hudLayer_ && mainHero_)
        hudLayer_->updateHeroState(mainHero_, true);
    if (level->hasPendingGroups() || arrivingEnemies_ > 0)
        return;
    // The dying enemy is still in the list, so its body state must already be Dead when this
    // method is called, or the final blow goes unnoticed.
    const bool allDead =
        std::all_of(enemies_.begin(), enemies_.end(),
                    [](const engine::Retained<EnemyBase>& e) { return e->getBodyState() == GameEnum::Dead; });
    if (allDead) {
        // The final blow: slow motion and a zoom on the main hero.
        animateSpeed(0.4f);
        animateScale(mainHeroPosition(this), 1.5f, 0.5f);
    }
}

// For the last hero only the slow motion, zoom and effect start here; the defeat is queued by
// removeHero(). Otherwise a dying main hero hands over to the second one. If changeHero() refuses
// because that one is dead too, removeHero() picks the successor.
void GameBLL::heroWillDie(HeroBase* hero) {
    if (heroes_.size() == 1) {
        animateSpeed(0.4f);
        animateScale(mainHeroPosition(this), 1.5f, 0.5f);
        if (gameLayer_)
            EffectBLL::getInstance()->addDieEffect(gameLayer_);
        return;
    }
    if (hero && hero->getMainHero()) {
        changeHero();
        if (hudLayer_)
            hudLayer_->refreshSkillButtons();
    }
}

void GameBLL::shake(int kind) {
    // The kind is used directly as the index, so shakeCounts_ needs at least five elements. Kind 4
    // is counted but moves nothing.
    if (kind >= 1 && kind <= 4)
        ++shakeCounts_[kind];
    switch (kind) {
        case 1:
            shake(0.3f, 5.0f, 5.0f);
            break;
        case 2:
            shake(0.5f, 8.0f, 8.0f);
            break;
        case 3:
            shake(0.5f, 12.0f, 12.0f);
            break;
        default:
            break;
    }
}

void GameBLL::shake(float durationSeconds, float strengthX, float strengthY) {
    if (gameLayer_)
        gameLayer_->shake(durationSeconds, strengthX, strengthY);
}

// Sets the scheduler's shared scale, which outlasts the battle unless it is put back; the
// destructor does so.
void GameBLL::animateSpeed(float scale) {
    engine::Scheduler::instance().setTimeScale(scale);
}

void GameBLL::animateScale(engine::Point mapPoint, float scale, float seconds) {
    engine::Node* map = gameLayer_ ? gameLayer_->getMapLayer() : nullptr;
    if (!map)
        return;
    const float s = map->scaleX();
    const engine::Size size = map->boundingBox().size;
    // A map of no size has no point to zoom around; it still zooms about its anchor.
    if (size.width > 0.0f && size.height > 0.0f)
        map->setAnchorPoint({mapPoint.x * s / size.width, mapPoint.y * s / size.height});
    map->stopActionByTag(kZoomTag);
    if (engine::Scale* zoom = engine::Scale::createTo(seconds, scale)) {
        zoom->setTag(kZoomTag);
        map->runAction(zoom);
    }
}

void GameBLL::resetComboCount() {
    comboCount_ = 0;
}

void GameBLL::viewComboCount() {
    ++comboCount_;
    if (hudLayer_)
        hudLayer_->setBatterTips(comboCount_);
}

void GameBLL::addMoney(int gold) {
    if (gameLayer_ && mainHero_)
        gameLayer_->addCoinTips(mainHero_->position(), 70, gold, 10000000);
    if (PlayerBLL* player = PlayerBLL::create())
        player->addGold(gold);
    // Totals the gold passed to this method; the victory gold is kept apart in tally_.victoryGold.
    battleGold_ += gold;
}

void GameBLL::setViewScreeCenter() {
    if (gameLayer_ && mainHero_)
        gameLayer_->setViewScreeCenter(mainHero_->position());
}

// Plays the steps one after another on the battle layer, so destory() can cancel them by stopping
// that layer's actions. Without a layer none of them runs.
void GameBLL::runOnBattleLayer(const std::vector<engine::TimedAction*>& steps) {
    if (!gameLayer_)
        return;
    if (engine::Sequence* sequence = engine::Sequence::create(steps))
        gameLayer_->runAction(sequence);
}

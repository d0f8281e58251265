#include "Classes/GameBLL/GameBLL.h"

#include <algorithm>

#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "YvLib/YvOBB.h"
#include "engine/core/Scheduler.h"

namespace {
GameBLL* gInstance = nullptr;
}  // namespace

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
    gInstance = nullptr;
    old->release();
}

GameBLL::~GameBLL() {
    if (gInstance == this)
        gInstance = nullptr;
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
            enemy->beAttack(attack->clone());
            hit = true;
        }
    }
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
        if (x > range.origin.x && x < range.origin.x + range.size.width)
            hero->beAttack(attack->clone());
    }
}

void GameBLL::addHero(HeroBase* hero) {
    if (!hero)
        return;
    heroes_.emplace_back(hero);
    hero->setZOrder(10000000);
    if (gameLayer_)
        gameLayer_->addGameObject(hero);
}

void GameBLL::removeHero(HeroBase* hero) {
    if (!hero)
        return;
    if (heroes_.size() == 1) {
        // The defeat sequence (zoom back, normal speed, the defeat pop-up a second later) waits for the
        // battle layer's zoom and the state machine; the last hero stays in the list.
        animateSpeed(1.0f);
        return;
    }
    engine::Retained<HeroBase> keep(hero);
    auto it = std::find_if(heroes_.begin(), heroes_.end(),
                           [hero](const engine::Retained<HeroBase>& h) { return h.get() == hero; });
    if (it == heroes_.end())
        return;
    heroes_.erase(it);
    if (mainHero_ == hero)
        mainHero_ = heroes_.empty() ? nullptr : heroes_.front().get();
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
    engine::Retained<EnemyBase> keep(enemy);
    if (gameLayer_ && enemy)
        gameLayer_->removeGameObject(enemy);
    auto it = std::find_if(enemies_.begin(), enemies_.end(),
                           [enemy](const engine::Retained<EnemyBase>& e) { return e.get() == enemy; });
    if (it != enemies_.end())
        enemies_.erase(it);
    for (std::size_t i = 0; i < enemies_.size(); ++i)
        enemies_[i]->setOrderID(static_cast<int>(i));
}

void GameBLL::heroWillDie(HeroBase* hero) {
    if (heroes_.size() == 1) {
        animateSpeed(0.4f);
        if (gameLayer_)
            EffectBLL::getInstance()->addDieEffect(gameLayer_);
        return;
    }
    if (hero && hero->getMainHero())
        changeHero();
}

void GameBLL::changeHero() {
    if (heroes_.size() < 2 || heroes_[1]->getBodyState() == GameEnum::Dead)
        return;
    std::reverse(heroes_.begin(), heroes_.end());
    mainHero_ = heroes_[0].get();
    mainHero_->setMainHero(true);
    heroes_[1]->setMainHero(false);
    if (gameLayer_)
        gameLayer_->setViewScreeCenter(mainHero_->position());
}

void GameBLL::shake(int kind) {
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

void GameBLL::animateSpeed(float scale) {
    engine::Scheduler::instance().setTimeScale(scale);
}

void GameBLL::resetComboCount() {
    comboCount_ = 0;
}

void GameBLL::viewComboCount() {
    ++comboCount_;
}

void GameBLL::addMoney(int gold) {
    if (gameLayer_ && mainHero_)
        gameLayer_->addCoinTips(mainHero_->position(), 70, gold, 10000000);
    PlayerBLL* player = PlayerBLL::create();
    if (player)
        player->addGold(gold);
    battleGold_ += gold;
}

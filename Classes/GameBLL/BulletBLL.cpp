/*
 * Runs the flying shots of a battle frame by frame. A shot enters through addBullet, is moved by
 * update, and goes to hitEnemies or hitHeroes according to its attack type while its collision
 * flag is on. The end of its flight only queues it, and update empties that queue after the walk,
 * so the live list does not shrink under the loop. Shells sit in a separate list that update does
 * not touch and that matters only for pausing.
 */
#include "Classes/GameBLL/BulletBLL.h"

#include <algorithm>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "YvLib/YvOBB.h"
#include "engine/base/Log.h"

namespace {

BulletBLL* instance = nullptr;

bool holds(const std::vector<engine::Retained<BulletObject>>& list, const BulletObject* bullet) {
    return std::any_of(list.begin(), list.end(),
                       [bullet](const engine::Retained<BulletObject>& held) { return held.get() == bullet; });
}

// Removes at most one entry, which is enough because the adding methods refuse duplicates through
// holds(). A projectile that is not in the list changes nothing.
void eraseHeld(std::vector<engine::Retained<BulletObject>>& list, const BulletObject* bullet) {
    auto it = std::find_if(list.begin(), list.end(), [bullet](const engine::Retained<BulletObject>& held) {
        return held.get() == bullet;
    });
    if (it != list.end())
        list.erase(it);
}

// A projectile that has struck and does not pierce flies on unseen and harmless until its flight ends.
void spend(BulletObject* bullet) {
    // With the flag off, update still moves the projectile but skips its hit tests, so its flight
    // can reach the end that queues it for removal.
    bullet->setIsCollision(false);
    bullet->setVisible(false);
}

}  // namespace

BulletBLL* BulletBLL::getInstance() {
    if (!instance)
        instance = new BulletBLL();
    return instance;
}

void BulletBLL::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void BulletBLL::addBullet(BulletObject* bullet) {
    if (!bullet) {
        ENGINE_LOG_WARN("bullet", "BulletBLL::addBullet: no projectile given");
        return;
    }
    // A second entry for the same projectile would make update move it and test its hits twice a
    // frame.
    if (holds(bullets_, bullet)) {
        ENGINE_LOG_WARN("bullet", "BulletBLL::addBullet: the projectile is already flying");
        return;
    }
    // The manager of the moment: a flight that ends on its own action after the battle let the manager go
    // finds none and is left to the battle layer.
    bullet->setCallback([](engine::RefCounted* object) {
        if (instance)
            instance->addWaitRemove(object);
    });
    bullets_.emplace_back(bullet);
    if (GameLayer* layer = GameBLL::instance()->getGameLayer())
        layer->addGameObject(bullet);
}

void BulletBLL::addWaitRemove(engine::RefCounted* object) {
    // The callback hands over a plain RefCounted, so the cast drops null and objects of other
    // kinds.
    auto* bullet = dynamic_cast<BulletObject*>(object);
    if (!bullet || holds(waitRemove_, bullet))
        return;
    waitRemove_.emplace_back(bullet);
}

void BulletBLL::removeBullet(BulletObject* bullet) {
    if (!bullet)
        return;
    // The list may hold the last reference, so without this one the erase could destroy the
    // projectile before it is taken off its parent.
    const engine::Retained<BulletObject> keep(bullet);
    eraseHeld(bullets_, bullet);
    bullet->removeFromParent(true);
}

void BulletBLL::update(float dtSeconds) {
    // Indexed: a hit may add projectiles (the list may grow), none leaves it before the walk ends.
    for (std::size_t i = 0; i < bullets_.size(); ++i) {
        // A retained copy rather than a reference into the vector: a hit that adds a projectile
        // can reallocate bullets_ and leave a reference dangling.
        const engine::Retained<BulletObject> bullet = bullets_[i];
        bullet->update(dtSeconds);
        if (!bullet->getIsCollision())
            continue;
        switch (bullet->getAttackType()) {
            case BulletObject::HitsEnemies:
                hitEnemies(bullet.get());
                break;
            case BulletObject::HitsHeroes:
                hitHeroes(bullet.get());
                break;
            default:
                break;
        }
    }
    for (std::size_t i = 0; i < waitRemove_.size(); ++i)
        removeBullet(waitRemove_[i].get());
    waitRemove_.clear();
}

void BulletBLL::hitEnemies(BulletObject* bullet) {
    GameBLL* battle = GameBLL::instance();
    // A struck enemy may leave the controller's list while it takes the hit: walk a copy.
    enemyScratch_.assign(battle->getEnemies().begin(), battle->getEnemies().end());
    // Copied once, so every enemy in this pass is tested against the same box, whatever the hits
    // do to the projectile.
    const YvOBB box = *bullet->getOBB();
    for (const auto& enemy : enemyScratch_) {
        if (!enemy->getOBB()->isCollidWithYvOBB(box))
            continue;
        if (enemy->getBodyState() == GameEnum::Dead)
            continue;
        if (!bullet->isAttack(enemy.get()))  // asked last: only real hits are recorded
            continue;
        enemy->beAttack(bullet);
        battle->viewComboCount();
        // The first enemy in list order takes a non-piercing shot, not the nearest one. With three
        // valid targets inside the box, a piercing shot strikes all three, a plain one only the
        // first.
        if (!bullet->getPenetrateAttack()) {
            spend(bullet);
            break;
        }
    }
    // Releases the enemies retained for the walk, while the vector keeps its capacity for the next
    // projectile.
    enemyScratch_.clear();
}

void BulletBLL::hitHeroes(BulletObject* bullet) {
    GameBLL* battle = GameBLL::instance();
    // Copied by value, so a hero leaving the controller's list during beAttack cannot upset the
    // loop.
    const std::vector<engine::Retained<HeroBase>> heroes = battle->getHeroes();
    const YvOBB box = *bullet->getOBB();
    for (const auto& hero : heroes) {
        if (!hero->getOBB()->isCollidWithYvOBB(box))
            continue;
        hero->beAttack(bullet);
        if (!bullet->getPenetrateAttack()) {
            spend(bullet);
            break;
        }
    }
}

// Sets no callback and adds nothing to the layer, so a shell stays held until removeShell is
// called or the manager is destroyed.
void BulletBLL::addShell(BulletObject* shell) {
    if (shell && !holds(shells_, shell))
        shells_.emplace_back(shell);
}

void BulletBLL::removeShell(BulletObject* shell) {
    eraseHeld(shells_, shell);
}

// Reaches only what is held at the time of the call; a projectile added later is not paused by it.
void BulletBLL::setPaused(bool paused) {
    for (auto* list : {&bullets_, &shells_}) {
        for (const auto& bullet : *list) {
            if (paused)
                bullet->pause();
            else
                bullet->resume();
        }
    }
}

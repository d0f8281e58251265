/*
 * Turns a record number into a ready battle actor. Both makers take the same path: check the
 * number, open a store on the game database, pick the class to create, then hand the record to the
 * new actor through loadData. An enemy's class comes from its record's kind, while a hero's comes
 * from the index itself. Each failure ends in null, so callers must test the result.
 */
#include "Classes/GameBLL/GameObjectFactory.h"

#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/EnemyBoss.h"
#include "Classes/GameObject/EnemyBow.h"
#include "Classes/GameObject/EnemyCannon.h"
#include "Classes/GameObject/HeroAssassin.h"
#include "Classes/GameObject/HeroBow.h"
#include "Classes/GameObject/HeroKnight.h"
#include "Classes/GameObject/HeroMan.h"
#include "engine/base/Log.h"

namespace {

constexpr int kCannonIndex = 11;  // the one shooting kind that lobs shells

}  // namespace

EnemyBase* GameObjectFactory::getEnemy(int id, int level) {
    if (id < 0 || id >= kEnemyKinds) {
        ENGINE_LOG_WARN("battle", "GameObjectFactory: enemy id %d is not 0..%d; no enemy made", id,
                        kEnemyKinds - 1);
        return nullptr;
    }
    EnemyModelBLL* records = EnemyModelBLL::create(GameDatabase::path());
    if (!records || !records->isLoaded()) {
        ENGINE_LOG_WARN("battle", "GameObjectFactory: the game database cannot be read; no enemy made");
        return nullptr;
    }
    EnemyModel* record = records->getEnemy(id);
    if (!record)
        return nullptr;
    // The level goes into the loaded record before loadData takes it; nothing here saves the
    // store, so the change does not reach the file.
    record->level = level;
    EnemyBase* enemy = nullptr;
    // Kind 1 with id 11 gives an EnemyCannon, kind 1 with any other id an EnemyBow; id 11 with
    // another kind is no cannon.
    switch (record->kind) {
        case 1:  // shoots: the cannon lobs shells, the others shoot straight
            enemy = id == kCannonIndex ? static_cast<EnemyBase*>(EnemyCannon::create())
                                       : static_cast<EnemyBase*>(EnemyBow::create());
            break;
        case 2:
            enemy = EnemyBoss::create();
            break;
        default:
            enemy = EnemyBase::create();
            break;
    }
    if (!enemy)
        return nullptr;
    enemy->setRecordIndex(id);
    enemy->loadData(record);
    return enemy;
}

HeroBase* GameObjectFactory::getHero(int index) {
    if (index < 0 || index > 3) {
        ENGINE_LOG_WARN("battle", "GameObjectFactory: hero index %d is not 0..3; no hero made", index);
        return nullptr;
    }
    HeroModelBLL* records = HeroModelBLL::create(GameDatabase::path());
    if (!records || !records->isLoaded()) {
        ENGINE_LOG_WARN("battle", "GameObjectFactory: the game database cannot be read; no hero made");
        return nullptr;
    }
    HeroBase* hero = nullptr;
    switch (index) {
        case 0:
            hero = HeroMan::create();
            break;
        case 1:
            hero = HeroBow::create();
            break;
        case 2:
            hero = HeroAssassin::create();
            break;
        // Only index 3 gets here, because the range check has turned away the rest. The store
        // holds five records, but index 4 has no class in this switch.
        default:
            hero = HeroKnight::create();
            break;
    }
    if (!hero)
        return nullptr;
    hero->setInitPosition({128.0f, 128.0f});
    hero->loadData(records->getHero(index));
    return hero;
}

/*
 * Makes a boss that loads its record and strikes exactly as EnemyBase does, adding no step of its
 * own.
 */
#include "Classes/GameObject/EnemyBoss.h"

#include <new>

#include "engine/base/Factory.h"

EnemyBoss* EnemyBoss::create() {
    return engine::finishCreate(new (std::nothrow) EnemyBoss());
}

void EnemyBoss::loadData(const EnemyModel* record) {
    EnemyBase::loadData(record);
}

AttackObject* EnemyBoss::createAttackObject() {
    return EnemyBase::createAttackObject();
}

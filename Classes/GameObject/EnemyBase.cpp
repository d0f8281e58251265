#include "Classes/GameObject/EnemyBase.h"

#include <cstring>
#include <new>

#include "Classes/GameBLL/UpgradeSystem.h"
#include "engine/base/Factory.h"

EnemyBase* EnemyBase::create() {
    return engine::finishCreate(new (std::nothrow) EnemyBase());
}

void EnemyBase::loadData(const EnemyModel* record) {
    if (!record)
        return;
    std::memcpy(static_cast<void*>(&record_), record, sizeof(EnemyModel));
    record_.healthBarPosition[sizeof(record_.healthBarPosition) - 1] = '\0';
    loadActionFile(record_.actionFile);
    heading = {1.0f, 0.0f};
    maxSpeed_ = record_.moveSpeed;
    UpgradeSystem::setEnemyLv(record_.level - 1, &record_);
    healthBarOffset_ = engine::parsePoint(record_.healthBarPosition);
}

void EnemyBase::puton(engine::Point position) {
    setPosition(position);
    getBevOutputData()->position = position;
}

YvOBB* EnemyBase::getOBB() {
    const engine::Point p = position();
    const float h = healthBarOffset_.y;
    obb_.setVertex(0, p.x - 31.0f, p.y);
    obb_.setVertex(1, p.x + 31.0f, p.y);
    obb_.setVertex(2, p.x + 31.0f, p.y + h);
    obb_.setVertex(3, p.x - 31.0f, p.y + h);
    return &obb_;
}

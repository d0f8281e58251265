/*
 * Aims and fires the shots of ranged enemies. The EnemyShot functions work out both ends of a
 * flight from the shooter's record and build the projectile; the cannon uses them too. EnemyBow
 * sends its projectile straight to the end point and hands it to the bullet manager, so its caller
 * gets null instead of a hit volume.
 */
#include "Classes/GameObject/EnemyBow.h"

#include <new>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameObject/BulletObject.h"
#include "engine/actions/Rotate.h"
#include "engine/base/Factory.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kSpinSeconds = 0.3f;
constexpr float kSpinDegrees = -360.0f;

}  // namespace

engine::Point EnemyShot::start(const EnemyBase& shooter) {
    return shooter.position() + engine::parsePoint(shooter.getEnemyModel()->bulletStartOffset);
}

// From (500, 200), facing left, with attack distance 300, launch offset (40, 60) and target offset
// (0, -60), the shot ends at (200, 200). The launch offset gives only its y here, and facing
// mirrors the distance but neither offset.
engine::Point EnemyShot::end(const EnemyBase& shooter) {
    const EnemyModel* record = shooter.getEnemyModel();
    const auto reach = static_cast<float>(record->attackDistance);
    const engine::Point launch = engine::parsePoint(record->bulletStartOffset);
    const engine::Point target = engine::parsePoint(record->bulletEndOffset);
    return shooter.position() + engine::Point{shooter.getFacing() ? reach : -reach, launch.y} + target;
}

BulletObject* EnemyShot::make(EnemyBase& shooter) {
    BulletObject* shot = BulletObject::create();
    if (!shot)
        return nullptr;
    shot->setAttackType(BulletObject::HitsHeroes);
    shot->setAttackObject(&shooter);
    if (engine::Sprite* picture =
            engine::Sprite::createWithFrameName(shooter.getEnemyModel()->bulletPicture)) {
        picture->setFlippedX(!shooter.getFacing());
        shot->setSprite(picture);
    }
    shot->setPosition(start(shooter));
    return shot;
}

void EnemyShot::spin(const EnemyBase& shooter, BulletObject* shot) {
    if (shot && shooter.getEnemyModel()->bulletSpins == 1)
        shot->runAction(engine::Rotate::createBy(kSpinSeconds, kSpinDegrees));
}

EnemyBow* EnemyBow::create() {
    return engine::finishCreate(new (std::nothrow) EnemyBow());
}

void EnemyBow::loadData(const EnemyModel* record) {
    EnemyBase::loadData(record);
}

AttackObject* EnemyBow::createAttackObject() {
    BulletObject* shot = EnemyShot::make(*this);
    // Null is the result on both paths, so a caller cannot tell a fired shot from a failed one.
    if (!shot)
        return nullptr;
    shot->setTargetPos(EnemyShot::end(*this), kShotSpeed);
    BulletBLL::getInstance()->addBullet(shot);
    EnemyShot::spin(*this, shot);
    return nullptr;
}

#pragma once

#include "Classes/GameObject/EnemyBase.h"

class BulletObject;

// How the ranged enemies aim: a shot starts at position + launch offset and ends at position + (±D, launch
// offset y) + target offset, D the record's attack distance (negative when facing left); both offsets are
// the record's point texts, read at every shot.
namespace EnemyShot {
engine::Point start(const EnemyBase& shooter);
engine::Point end(const EnemyBase& shooter);
// An enemy projectile at start() with the record's picture (mirrored when facing left) and the shooter as
// attacker; null when it cannot be made.
BulletObject* make(EnemyBase& shooter);
// Turns the projectile once (-360 degrees in 0.3 s) when the record's spin flag is 1.
void spin(const EnemyBase& shooter, BulletObject* shot);
}  // namespace EnemyShot

// A ranged enemy: its blow is a straight shot at 1500 points per second that the bullet manager flies and
// tests against the heroes.
class EnemyBow : public EnemyBase {
  public:
    static constexpr float kShotSpeed = 1500.0f;  // points per second

    static EnemyBow* create();

    void loadData(const EnemyModel* record) override;
    // Fires a shot (handed to the bullet manager) and returns no hit volume.
    AttackObject* createAttackObject() override;

  protected:
    EnemyBow() = default;
};

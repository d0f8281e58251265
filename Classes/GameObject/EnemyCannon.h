#pragma once

#include "Classes/GameObject/EnemyBase.h"

class BulletObject;

// A cannon: its blow lobs a shell along a 0.5 s curve to the landing point, where it explodes; only the
// explosion hurts, and it strikes every hero whose x lies strictly within 50 points of the landing x,
// whatever its height. Its tree also gets a fire distance drawn anew on every tick.
//
// Lifetime: a shell is a child of the battle layer (held by the bullet manager so that a pause freezes it)
// and holds its cannon until it has exploded, so a cannon that dies meanwhile still fires the explosion.
class EnemyCannon : public EnemyBase {
  public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kBlastHalfWidth = 50.0f;

    static EnemyCannon* create();

    BTNodeInputData* readBevNodeInputData() override;
    void loadData(const EnemyModel* record) override;
    // Lobs a shell and returns no hit volume.
    AttackObject* createAttackObject() override;
    // The explosion at landing point `at`: a blow over (at.x − 50, at.y, 100, 100) handed to the battle
    // controller, and the record's explosion effect on the map layer at `at` − (0, 15).
    void bulletExplode(engine::Point at);

  protected:
    EnemyCannon() = default;
};

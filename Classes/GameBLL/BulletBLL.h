#pragma once

#include <vector>

#include "engine/base/RefCounted.h"

class BulletObject;
class EnemyBase;

// The projectiles of a battle. Straight shots live in the live list: update() moves them, tests them against
// the side they hit (a hero's against the enemies, an enemy's against the heroes), hands out the hits and
// removes the spent ones at the end of the frame. Cannon shells fly on their own timed actions and never
// collide; the manager only holds them so that pausing the battle freezes them with the other shots.
//
// Lifetime: a process-wide singleton (getInstance / destroyInstance; the battle controller destroys it). The
// live list, the removal queue and the shell list retain their projectiles; the battle layer shows them as
// children. Projectiles are never removed while the live list is walked: a finished flight only queues.
class BulletBLL {
  public:
    static BulletBLL* getInstance();
    // Drops the lists; projectiles still flying stay with the battle layer, which cleans them up.
    static void destroyInstance();

    // Takes a projectile into the live list (once), sets its callback to queue it for removal and hands it
    // to the battle layer.
    void addBullet(BulletObject* bullet);
    // Queues a projectile whose flight has ended; a projectile already queued is not queued again.
    void addWaitRemove(engine::RefCounted* object);
    // Takes the projectile out of the live list (if there) and off its parent, with clean-up.
    void removeBullet(BulletObject* bullet);
    // One frame: flights, hits, then removal of the queued projectiles.
    void update(float dtSeconds);

    // A cannon shell flying on its own actions (already on the battle layer): held until removeShell.
    void addShell(BulletObject* shell);
    void removeShell(BulletObject* shell);

    // Pauses or resumes every projectile and shell (their flights, turns and curves).
    void setPaused(bool paused);

    [[nodiscard]] const std::vector<engine::Retained<BulletObject>>& getBullets() const { return bullets_; }
    [[nodiscard]] const std::vector<engine::Retained<BulletObject>>& getShells() const { return shells_; }
    [[nodiscard]] const std::vector<engine::Retained<BulletObject>>& getWaitRemove() const {
        return waitRemove_;
    }

  private:
    BulletBLL() = default;
    void hitEnemies(BulletObject* bullet);
    void hitHeroes(BulletObject* bullet);

    std::vector<engine::Retained<BulletObject>> bullets_;
    std::vector<engine::Retained<BulletObject>> waitRemove_;
    std::vector<engine::Retained<BulletObject>> shells_;
    std::vector<engine::Retained<EnemyBase>> enemyScratch_;  // reused copy of the enemy list
};

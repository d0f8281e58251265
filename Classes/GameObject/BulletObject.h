#pragma once

#include <functional>
#include <vector>

#include "Classes/GameObject/AttackObject.h"
#include "engine/base/RefCounted.h"

namespace engine {
class Sprite;
}

// A projectile: a hit volume that flies in a straight line to a target point, strikes each target at most
// once and runs its callback when the flight ends. Moves applied to it from outside during the flight (an
// action that lifts it, a parent that scrolls it) carry over on top of the straight path.
//
// Lifetime: retains every target it has struck; its sprite is a child. The callback is run once, and the
// bullet manager's callback queues the projectile for removal.
class BulletObject : public AttackObject {
  public:
    enum AttackType { HitsEnemies = 1, HitsHeroes = 2 };
    using Callback = std::function<void(engine::RefCounted*)>;

    // With a deferred release; null only when allocation fails.
    static BulletObject* create();

    // Axis-aligned box of the sprite's bounding-box size (scale and rotation included), centred on the
    // projectile's position; a projectile without a sprite has a zero box.
    YvOBB* getOBB() override;
    // Advances the flight by dtSeconds; at its end sets done and runs the callback.
    void update(float dtSeconds) override;

    [[nodiscard]] virtual int getAttackType() const { return attackType_; }
    virtual void setAttackType(int type) { attackType_ = type; }
    [[nodiscard]] virtual bool getPenetrateAttack() const { return penetrate_; }
    virtual void setPenetrateAttack(bool penetrate) { penetrate_ = penetrate; }
    [[nodiscard]] virtual bool getIsCollision() const { return collision_; }
    virtual void setIsCollision(bool on) { collision_ = on; }
    [[nodiscard]] virtual bool getIsDone() const { return done_; }
    virtual void setIsDone(bool done) { done_ = done; }
    // Starts a straight flight from the current position to `target` at `speed` points per second.
    virtual void setTargetPos(engine::Point target, float speed);
    virtual void setSprite(engine::Sprite* sprite);
    // Runs the callback with this projectile; reports "callback not null" when none is set.
    virtual void executeCallback();
    // True the first time a target is asked about (it is then recorded), false afterwards.
    virtual bool isAttack(GameBaseObject* target);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite_; }
    [[nodiscard]] float getFlightTime() const { return flightTime_; }
    [[nodiscard]] float getElapsedTime() const { return elapsed_; }

  protected:
    BulletObject() = default;

  private:
    int attackType_ = 0;
    bool penetrate_ = false;
    bool collision_ = true;
    bool done_ = false;
    bool flying_ = false;
    Callback callback_;
    engine::Sprite* sprite_ = nullptr;  // child node
    engine::Point travel_;
    engine::Point origin_;
    engine::Point lastPosition_;
    float flightTime_ = 0.0f;  // seconds
    float elapsed_ = 0.0f;     // seconds
    std::vector<engine::Retained<GameBaseObject>> alreadyHit_;
};

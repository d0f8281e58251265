#pragma once

#include "Classes/GameObject/GameBaseObject.h"
#include "engine/base/Geometry.h"

// A hit volume: who struck, where the blow lands, how hard and whether it floors the target. Melee hit
// volumes live for the frame in which the attacker's hit event made them; the battle controller hands each
// struck target its own clone.
//
// Lifetime: retains its attacker until replaced or destroyed.
class AttackObject : public GameBaseObject {
  public:
    // Zeroed; with a deferred release. Null only when allocation fails.
    static AttackObject* create();
    ~AttackObject() override;

    // The box of the attack range: corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    YvOBB* getOBB() override;

    [[nodiscard]] virtual GameBaseObject* getAttackObject() const { return attacker_; }
    virtual void setAttackObject(GameBaseObject* attacker);
    [[nodiscard]] virtual bool getIsHitDown() const { return hitDown_; }
    virtual void setIsHitDown(bool hitDown) { hitDown_ = hitDown; }
    // Battle-layer points, y up, origin at the lower-left corner.
    [[nodiscard]] virtual engine::Rect getAttRange() const { return range_; }
    virtual void setAttRange(engine::Rect range) { range_ = range; }
    // Damage value used against enemies.
    [[nodiscard]] virtual int getAttack() const { return attack_; }
    virtual void setAttack(int attack) { attack_ = attack; }
    // Knock-back strength handed to a struck enemy.
    [[nodiscard]] virtual float getRepelPower() const { return repelPower_; }
    virtual void setRepelPower(float power) { repelPower_ = power; }
    // A plain hit volume with the same attacker and attack values (a projectile clones into one too).
    [[nodiscard]] virtual AttackObject* clone() const;

  protected:
    AttackObject() = default;

  private:
    GameBaseObject* attacker_ = nullptr;
    bool hitDown_ = false;
    engine::Rect range_{};
    int attack_ = 0;
    float repelPower_ = 0.0f;
};

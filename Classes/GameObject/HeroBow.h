#pragma once

#include <string>

#include "Classes/GameObject/HeroBase.h"
#include "engine/base/Geometry.h"

class BulletObject;

// The archer (hero index 1): its chain shoots arrows across the whole map and recoils backwards; skill A
// lobs a piercing arrow, skill B fans three, skills C and D strike with hit volumes (D reaches the edge of
// the screen).
class HeroBow : public HeroBase {
  public:
    static constexpr float kArrowSpeed = 3000.0f;  // points per second, chain arrows
    static constexpr float kFanSpeed = 2000.0f;    // points per second, skill B
    static constexpr float kScreenWidth = 1280.0f;

    // Built with its four skills; loadData follows. Null only when allocation fails.
    static HeroBow* create();

    std::string commonAttack() override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    // Sets the arrow height for chain steps (100 for any other movement), then the base and the sound.
    void playAnimate(const std::string& name) override;
    // The main hero's view is centred on it.
    void skillA() override;
    // Chain steps and skills A, B fire projectiles to the bullet manager and return null; skills C and D
    // return hit volumes.
    AttackObject* createAttackObject() override;

    // End of the lobbed arrow's flight: runs the projectile's own callback, which hands it back to the
    // bullet manager. Touches no archer, so it is safe when the archer is gone by then.
    static void bulletCallback(BulletObject* projectile);

    // Where arrows leave the archer, relative to its feet (x is always 0).
    [[nodiscard]] engine::Point getArrowOffset() const { return arrowOffset_; }

  protected:
    HeroBow();

  private:
    void setArrowHeightForStep(int step);
    void fireChainArrow();
    void fireLob();
    void fireFan();
    [[nodiscard]] AttackObject* skillDVolume();

    engine::Point arrowOffset_{0.0f, 100.0f};
};

#pragma once

#include <string>

#include "Classes/GameObject/HeroBase.h"

// The assassin (hero index 2): a five-step chain with long dashes and low hit volumes; skills B and C strike
// around it whatever its facing, and during skill D the main hero hides its shadow (a companion its health
// bar).
class HeroAssassin : public HeroBase {
  public:
    // Built with its four skills; loadData follows. Null only when allocation fails.
    static HeroAssassin* create();

    std::string commonAttack() override;
    // The base behaviour, plus: skill D hides the shadow or the health bar from its start to its end, and
    // the end of skill A centres the view on the main hero.
    void movementEvent(engine::Armature* armature, int type, const std::string& name) override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    void playAnimate(const std::string& name) override;
    // Null for a movement that is neither a chain step nor a skill (such a volume would touch nothing).
    AttackObject* createAttackObject() override;

  protected:
    HeroAssassin();

  private:
    // Shows or hides what skill D hides: the shadow of the main hero, the health bar of a companion.
    void setHidden(bool hidden);
};

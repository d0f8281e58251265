#pragma once

#include <string>

#include "Classes/GameObject/HeroBase.h"

// The brawler (hero index 0): a four-step chain of tall close-range blows that step forward; skill volumes
// reach as far as the skill says.
class HeroMan : public HeroBase {
  public:
    // Built with its four skills; loadData follows. Null only when allocation fails.
    static HeroMan* create();

    std::string commonAttack() override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    void playAnimate(const std::string& name) override;
    AttackObject* createAttackObject() override;

  protected:
    HeroMan();
};

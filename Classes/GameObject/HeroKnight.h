#pragma once

#include <string>

#include "Classes/GameObject/HeroBase.h"

// The knight (hero index 3): a four-step chain of tall close-range blows; skill A heals instead of striking,
// and during skill B the move buttons steer the charge.
class HeroKnight : public HeroBase {
  public:
    // Built with its four skills; loadData follows. Null only when allocation fails.
    static HeroKnight* create();

    std::string commonAttack() override;
    // HeroBase's input plus steerDuringSkill while skillMove2 plays.
    BTNodeInputData* readBevNodeInputData() override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    void playAnimate(const std::string& name) override;
    // Skill A heals the knight by the skill value and returns null.
    AttackObject* createAttackObject() override;

  protected:
    HeroKnight();
};

/*
 * Fights with close-range volumes alone: a hit event goes from frameEvent through dispatchHit to
 * createAttackObject, which sizes the blow by the movement playing at that moment. The chain,
 * pushes, sounds and volumes are worked out in HeroClassRules, and the tables here supply this
 * hero's figures.
 */
#include "Classes/GameObject/HeroMan.h"

#include <new>

#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameObject/HeroClassRules.h"
#include "engine/base/Factory.h"

namespace {

// The second step gives way earliest: at 0.5 of its movement it already yields to the third, while
// the first would still go on.
constexpr double kThresholds[4] = {0.6, 0.4, 0.65, 0.99};
constexpr float kHeight = 200.0f;
constexpr HeroClassRules::Push kPushes[5] = {
    {0.0f, 0.0f}, {0.1f, 25.0f}, {0.1f, 25.0f}, {0.2f, 70.0f}, {0.1f, 170.0f}};
// attackMove1..5, skillMove1..4
constexpr float kRepel[HeroClassRules::kSlotCount] = {0, 25, 70, 25, 0, 0, 175, 180, 120};
constexpr HeroClassRules::Sounds kSounds = {
    {"sound/h1/A1.mp3", "sound/h1/A2.mp3", "sound/h1/A3.mp3", "sound/h1/A4.mp3", nullptr,
     "sound/heromanskill_1.mp3", "sound/heromanskill_2.mp3", "sound/heromanskill_3.mp3",
     "sound/heromanskill_4.mp3"},
    {"sound/h1/step1.mp3", "sound/h1/step2.mp3"},
    "sound/h1/Q.mp3",
    "sound/h1/Die.mp3"};

int stepSoundCounter = 0;  // shared by every brawler of the process

}  // namespace

HeroMan::HeroMan() {
    SkillBLL rules;
    rules.getHeroSkill(this, skills_, 4);
}

HeroMan* HeroMan::create() {
    return engine::finishCreate(new (std::nothrow) HeroMan());
}

std::string HeroMan::commonAttack() {
    int step = -1;
    return HeroClassRules::commonAttack(*this, kThresholds, 4, &step);
}

void HeroMan::frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) {
    HeroBase::frameEvent(bone, name, originFrame, currentFrame);
    HeroClassRules::applyPush(*this, name, kPushes);
    HeroClassRules::dispatchHit(*this, name);
}

void HeroMan::playAnimate(const std::string& name) {
    HeroBase::playAnimate(name);
    HeroClassRules::playSound(*this, name, kSounds, stepSoundCounter);
}

AttackObject* HeroMan::createAttackObject() {
    const int slot = HeroClassRules::currentSlot(*this);
    // Slot 7, the third skill, takes 180 from the table. Any other movement has no entry and gets
    // 0, and meleeVolume then uses the plain attack and attack distance.
    const float repel = slot == HeroClassRules::kOtherMovement ? 0.0f : kRepel[slot];
    return HeroClassRules::meleeVolume(*this, slot, kHeight, repel, false);
}

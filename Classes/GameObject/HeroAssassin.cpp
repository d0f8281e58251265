/*
 * Gives a hero the assassin's chain, pushes, sounds and hit volumes. The numbers sit in tables
 * indexed by movement slot, and HeroClassRules applies them; the overrides that extend HeroBase
 * behaviour call the base first and then add the class's part. Movement events also drive what
 * skill D hides and the view change after skill A.
 */
#include "Classes/GameObject/HeroAssassin.h"

#include <new>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameObject/HeroClassRules.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Factory.h"

namespace {

constexpr double kThresholds[5] = {0.9, 0.9, 0.9, 0.9, 0.99};
constexpr float kHeight = 100.0f;
constexpr HeroClassRules::Push kPushes[5] = {
    {0.1f, 25.0f}, {0.1f, 35.0f}, {0.1f, 100.0f}, {0.3f, 500.0f}, {0.1f, 170.0f}};
// attackMove1..5, skillMove1..4
constexpr float kRepel[HeroClassRules::kSlotCount] = {25, 25, 100, 25, 35, 20, 20, 255, 10};
// Same order as the repel table, so the two true entries are skills B and C.
constexpr bool kCentred[HeroClassRules::kSlotCount] = {false, false, false, false, false,
                                                       false, true,  true,  false};
constexpr HeroClassRules::Sounds kSounds = {
    {"sound/h1/A1.mp3", "sound/h1/A2.mp3", "sound/h1/A3.mp3", "sound/h1/A4.mp3", nullptr,
     "sound/heroassassinskill_1.mp3", "sound/heroassassinskill_2.mp3", "sound/heroassassinskill_3.mp3",
     "sound/heroassassinskill_4.mp3"},
    {"sound/h3/step1.mp3", "sound/h3/step2.mp3"},
    "sound/h3/Q.mp3",
    "sound/h3/Die.mp3"};

int stepSoundCounter = 0;  // shared by every assassin of the process

}  // namespace

// The skills are read at construction because loadData passes them to the hero power calculation.
HeroAssassin::HeroAssassin() {
    SkillBLL rules;
    rules.getHeroSkill(this, skills_, 4);
}

HeroAssassin* HeroAssassin::create() {
    return engine::finishCreate(new (std::nothrow) HeroAssassin());
}

std::string HeroAssassin::commonAttack() {
    // The helper reports a step through this variable; only the movement name it returns is used
    // here.
    int step = -1;
    return HeroClassRules::commonAttack(*this, kThresholds, 5, &step);
}

// The main hero's health bar is already hidden by setMainHero, so its shadow is hidden instead.
void HeroAssassin::setHidden(bool hidden) {
    if (isMainHero_)
        setShadowVisible(!hidden);
    else
        setHpBarVisible(!hidden);
}

void HeroAssassin::movementEvent(engine::Armature* armature, int type, const std::string& name) {
    HeroBase::movementEvent(armature, type, name);
    const int slot = HeroClassRules::movementSlot(*this, name);
    // A looping movement reports the end of a pass with its own event type, so both types count as
    // an end.
    const bool ended =
        type == engine::ArmatureAnimation::kComplete || type == engine::ArmatureAnimation::kLoopComplete;
    if (slot == HeroClassRules::kFirstSkillSlot + 3) {
        if (type == engine::ArmatureAnimation::kStart)
            setHidden(true);
        else if (ended)
            setHidden(false);
    } else if (slot == HeroClassRules::kFirstSkillSlot && ended && isMainHero_) {
        GameBLL::instance()->setViewScreeCenter();
    }
}

void HeroAssassin::frameEvent(engine::Bone* bone, const std::string& name, int originFrame,
                              int currentFrame) {
    HeroBase::frameEvent(bone, name, originFrame, currentFrame);
    HeroClassRules::applyPush(*this, name, kPushes);
    HeroClassRules::dispatchHit(*this, name);
}

void HeroAssassin::playAnimate(const std::string& name) {
    HeroBase::playAnimate(name);
    HeroClassRules::playSound(*this, name, kSounds, stepSoundCounter);
}

AttackObject* HeroAssassin::createAttackObject() {
    const int slot = HeroClassRules::currentSlot(*this);
    // Must come before the table lookups, since this value is no chain step or skill and so has no
    // entry in them.
    if (slot == HeroClassRules::kOtherMovement)
        return nullptr;
    return HeroClassRules::meleeVolume(*this, slot, kHeight, kRepel[slot], kCentred[slot]);
}

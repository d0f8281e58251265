/*
 * Fights at close range with volumes built by HeroClassRules::meleeVolume, except that the first
 * skill heals. A hit event goes from frameEvent through dispatchHit to createAttackObject, where
 * the movement then playing decides between heal and blow and selects the repel power. The tables
 * are indexed by slot, chain step or event number, so the order of their entries matters.
 */
#include "Classes/GameObject/HeroKnight.h"

#include <new>

#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameObject/HeroClassRules.h"
#include "engine/base/Factory.h"

namespace {

constexpr double kThresholds[4] = {0.96, 0.94, 0.65, 0.99};
constexpr float kHeight = 200.0f;
constexpr HeroClassRules::Push kPushes[5] = {
    {0.0f, 0.0f}, {0.1f, 25.0f}, {0.1f, 25.0f}, {0.2f, 70.0f}, {0.1f, 170.0f}};
// attackMove1..5, skillMove1..4 (skill A heals)
constexpr float kRepel[HeroClassRules::kSlotCount] = {20, 10, 35, 0, 0, 0, 180, 290, 0};
constexpr HeroClassRules::Sounds kSounds = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, "sound/heroknightskill_1.mp3",
     "sound/heroknightskill_2.mp3", "sound/heroknightskill_3.mp3", "sound/heroknightskill_4.mp3"},
    {nullptr, nullptr},
    nullptr,
    nullptr};

int stepSoundCounter = 0;  // shared by every knight of the process

}  // namespace

HeroKnight::HeroKnight() {
    SkillBLL rules;
    rules.getHeroSkill(this, skills_, 4);
}

HeroKnight* HeroKnight::create() {
    return engine::finishCreate(new (std::nothrow) HeroKnight());
}

std::string HeroKnight::commonAttack() {
    int step = -1;
    return HeroClassRules::commonAttack(*this, kThresholds, 4, &step);
}

BTNodeInputData* HeroKnight::readBevNodeInputData() {
    BTNodeInputData* input = HeroBase::readBevNodeInputData();
    // Assigned on every read rather than only switched on, so the flag falls back to false once
    // the movement has ended.
    input->steerDuringSkill = getAnimateState(actionFile_.skillMove2) == GameEnum::Playing;
    return input;
}

void HeroKnight::frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) {
    HeroBase::frameEvent(bone, name, originFrame, currentFrame);
    HeroClassRules::applyPush(*this, name, kPushes);
    HeroClassRules::dispatchHit(*this, name);
}

void HeroKnight::playAnimate(const std::string& name) {
    HeroBase::playAnimate(name);
    HeroClassRules::playSound(*this, name, kSounds, stepSoundCounter);
}

AttackObject* HeroKnight::createAttackObject() {
    const int slot = HeroClassRules::currentSlot(*this);
    if (slot == HeroClassRules::kFirstSkillSlot) {
        const SkillModel& heal = skills_[0];
        // The heal is given per hit event: damage 300, 3 hits and attack 60 yield 100 + 20 = 120
        // points each time.
        addHp(HeroClassRules::skillValue(heal.damage, heal.hits, record_.attack));
        return nullptr;
    }
    // kOtherMovement is -1 and would index in front of the table.
    const float repel = slot == HeroClassRules::kOtherMovement ? 0.0f : kRepel[slot];
    return HeroClassRules::meleeVolume(*this, slot, kHeight, repel, false);
}

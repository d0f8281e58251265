/*
 * Works out what a hero's movement names and frame events do in battle, using figures from tables
 * its callers pass in. Movement names are resolved to slots through the hero's action file.
 * commonAttack starts a step through the hero's virtual playAnimate; the frame events of that
 * movement later reach applyPush and dispatchHit, and the latter calls the hero's
 * createAttackObject, which may come back here for meleeVolume. No state is kept here: the counter
 * for step sounds belongs to the caller.
 */
#include "Classes/GameObject/HeroClassRules.h"

#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

namespace HeroClassRules {

namespace {

const char* slotName(const ActionFileModel& f, int slot) {
    const char* names[kSlotCount] = {f.attackMove1, f.attackMove2, f.attackMove3,
                                     f.attackMove4, f.attackMove5, f.skillMove1,
                                     f.skillMove2,  f.skillMove3,  f.skillMove4};
    return slot >= 0 && slot < kSlotCount ? names[slot] : "null";
}

bool playable(const std::string& name) {
    return !name.empty() && name != "null";
}

}  // namespace

int movementSlot(const HeroBase& hero, const std::string& name) {
    // An action file entry may itself be "null"; without this test that name would match the first
    // such slot.
    if (!playable(name))
        return kOtherMovement;
    const ActionFileModel& f = *hero.getActionFileMode();
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (name == slotName(f, slot))
            return slot;
    return kOtherMovement;
}

int currentSlot(const HeroBase& hero) {
    engine::Armature* armature = hero.getArmature();
    return armature ? movementSlot(hero, armature->animation().currentMovementName()) : kOtherMovement;
}

std::string commonAttack(HeroBase& hero, const double* thresholds, int count, int* step) {
    // Applied on every call, so repeated calls during one step brake the hero fast: 300 becomes
    // 30, then 3.
    hero.setVelocity(hero.getVelocity() * 0.1f);
    const ActionFileModel& f = *hero.getActionFileMode();
    int next = 0;
    for (int k = 0; k < count; ++k) {
        const char* name = slotName(f, k);
        if (!playable(name) || hero.getAnimateState(name) != GameEnum::Playing)
            continue;
        engine::Armature* armature = hero.getArmature();
        const double done = armature ? static_cast<double>(armature->animation().completion()) : 1.0;
        if (done < thresholds[k]) {
            *step = k;
            return name;
        }
        // With four steps, k = 3 wraps to 0. If no step is playing, next keeps its initial 0 and
        // the chain opens with the first.
        next = (k + 1) % count;
        break;
    }
    const char* name = slotName(f, next);
    if (!playable(name) || !hero.getArmature()) {
        // Attack lasts until its movement ends: without one the hero would stay in it for good.
        ENGINE_LOG_DEBUG("actor", "hero: no attack movement for chain step %d", next + 1);
        *step = -1;
        return "null";
    }
    *step = next;
    hero.playAnimate(name);
    hero.setBodyState(GameEnum::Attack);
    return name;
}

bool applyPush(HeroBase& hero, const std::string& name, const Push* pushes) {
    static const char* const kNames[5] = {"move1", "move2", "move3", "move4", "move5"};
    for (int i = 0; i < 5; ++i) {
        if (name != kNames[i])
            continue;
        // A known name with zero seconds still returns true below: the result says that the name
        // was recognised, not that a push happened.
        if (pushes[i].seconds > 0.0f)
            hero.addForceTime(pushes[i].seconds, pushes[i].distance);
        return true;
    }
    return false;
}

void dispatchHit(HeroBase& hero, const std::string& name) {
    if (name == "move5" || !playable(name))
        return;
    const ActionFileModel& f = *hero.getActionFileMode();
    const bool down = name == f.hitDownEvent;
    if (!down && name != f.hitEvent)
        return;
    AttackObject* attack = hero.createAttackObject();
    // Null is a normal answer, for instance when the archer has fired its arrows or the knight has
    // healed instead.
    if (!attack)
        return;
    if (down)
        attack->setIsHitDown(true);
    hero.attackEvent(attack);
}

int skillValue(int damage, int hits, int attack) {
    // Each share is rounded down by itself: damage 100, attack 50 and 3 hits give 33 + 16 = 49,
    // not 50.
    const int divisor = hits > 0 ? hits : 1;
    return damage / divisor + attack / divisor;
}

AttackObject* meleeVolume(HeroBase& hero, int slot, float height, float repelPower, bool centred) {
    AttackObject* attack = AttackObject::create();
    if (!attack)
        return nullptr;
    const HeroModel* record = hero.getHeroModel();
    int value = record->attack;
    float reach = static_cast<float>(record->attackDistance);
    if (isSkillSlot(slot)) {
        // Slots 5 to 8 become skill indexes 0 to 3, the range getSkill accepts, so the pointer
        // needs no null test.
        const SkillModel* skill = hero.getSkill(slot - kFirstSkillSlot);
        value = skillValue(skill->damage, skill->hits, record->attack);
        reach = static_cast<float>(skill->reach);
    }
    const engine::Point at = hero.position();
    // The range is given by its left edge. At x 500 with reach 200 it spans 500 to 700 facing
    // right, 300 to 500 facing left, and 400 to 600 when centred, whatever the facing.
    float left = at.x;
    if (centred)
        left = at.x - reach * 0.5f;
    else if (!hero.getFacing())
        left = at.x - reach;
    attack->setAttackObject(&hero);
    attack->setAttack(value);
    attack->setRepelPower(repelPower);
    attack->setAttRange({{left, at.y}, {reach, height}});
    return attack;
}

void playSound(const HeroBase& hero, const std::string& name, const Sounds& sounds, int& stepCounter) {
    if (!playable(name))
        return;
    const ActionFileModel& f = *hero.getActionFileMode();
    const char* path = nullptr;
    if (name == f.runMove) {
        path = sounds.step[stepCounter % 2];
        stepCounter = (stepCounter + 1) % 2;
    } else if (name == f.hurtMove1) {
        path = sounds.hurt;
    } else if (name == f.dieMove) {
        path = sounds.die;
    } else {
        const int slot = movementSlot(hero, name);
        if (slot != kOtherMovement)
            path = sounds.bySlot[slot];
    }
    if (path)
        playEffect(path);
}

void playEffect(const char* path) {
    SoundBLL::getInstance()->playEffect(path);
}

}  // namespace HeroClassRules

/*
 * Turns the archer's movements and their frame events into projectiles, hit volumes, pushes and
 * sounds. A hit event reaches frameEvent, which passes it through HeroClassRules::dispatchHit back
 * to createAttackObject, where the slot of the movement playing at that moment picks the shot.
 * Arrows go straight to BulletBLL and the caller gets null, while skills C and D return a volume
 * for the battle controller. arrowOffset_ ties the chain to its shots: starting or continuing a
 * step sets it, and fireChainArrow reads it when the event arrives.
 */
#include "Classes/GameObject/HeroBow.h"

#include <algorithm>
#include <new>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/HeroClassRules.h"
#include "YvLib/YvRotateWithAction.h"
#include "YvLib/YvTools.h"
#include "engine/actions/BezierMove.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// Completion fractions, one per chain step, from which a further attack call moves on to the next
// step. At 0.5 the first shot goes on, at 0.7 the second begins; the fourth must be almost over
// before the chain wraps round.
constexpr double kThresholds[4] = {0.6, 0.6, 0.6, 0.99};
constexpr float kStepHeights[4] = {100.0f, 71.0f, 100.0f, 82.0f};
constexpr float kDefaultHeight = 100.0f;
constexpr float kVolumeHeight = 100.0f;
// Entry i answers the event "move" followed by i + 1. Zero seconds make move3 and move5 push
// nothing.
constexpr HeroClassRules::Push kPushes[5] = {
    {0.2f, -150.0f}, {0.2f, -70.0f}, {0.0f, 0.0f}, {0.15f, -70.0f}, {0.0f, 0.0f}};
constexpr HeroClassRules::Sounds kSounds = {
    {"sound/h2/A1.mp3", "sound/h2/A1.mp3", "sound/h2/A1.mp3", "sound/h2/A4.mp3", nullptr,
     "sound/herobowskill_1.mp3", "sound/herobowskill_2.mp3", "sound/herobowskill_3.mp3",
     "sound/herobowskill_4.mp3"},
    {"sound/h2/step1.mp3", "sound/h2/step2.mp3"},
    "sound/h2/Q.mp3",
    "sound/h2/Die.mp3"};

int stepSoundCounter = 0;  // shared by every archer of the process

// A hero projectile with its picture (mirrored when the archer faces left), or null.
BulletObject* makeArrow(HeroBow& archer, const char* frame, float repelPower, int attack, bool piercing) {
    BulletObject* arrow = BulletObject::create();
    if (!arrow)
        return nullptr;
    if (engine::Sprite* picture = engine::Sprite::createWithFrameName(frame)) {
        picture->setFlippedX(!archer.getFacing());
        arrow->setSprite(picture);
    }
    arrow->setAttackType(BulletObject::HitsEnemies);
    arrow->setAttackObject(&archer);
    arrow->setRepelPower(repelPower);
    arrow->setAttack(attack);
    arrow->setPenetrateAttack(piercing);
    return arrow;
}

}  // namespace

HeroBow::HeroBow() {
    SkillBLL rules;
    rules.getHeroSkill(this, skills_, 4);
}

HeroBow* HeroBow::create() {
    return engine::finishCreate(new (std::nothrow) HeroBow());
}

void HeroBow::setArrowHeightForStep(int step) {
    arrowOffset_ = {0.0f, step >= 0 && step < 4 ? kStepHeights[step] : kDefaultHeight};
}

std::string HeroBow::commonAttack() {
    int step = -1;
    std::string name = HeroClassRules::commonAttack(*this, kThresholds, 4, &step);
    // A continued step does not go through playAnimate, so the height is set again here; with no
    // step to play (-1) the last height stays.
    if (step >= 0)
        setArrowHeightForStep(step);
    return name;
}

void HeroBow::frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) {
    HeroBase::frameEvent(bone, name, originFrame, currentFrame);
    HeroClassRules::applyPush(*this, name, kPushes);
    HeroClassRules::dispatchHit(*this, name);
}

void HeroBow::playAnimate(const std::string& name) {
    const int slot = HeroClassRules::movementSlot(*this, name);
    // Set before the base starts the movement, so that the height already fits when its frame
    // events fire. Slot 4, attackMove5, has no entry in the height table and takes the default.
    setArrowHeightForStep(slot >= 0 && slot < 4 ? slot : -1);
    HeroBase::playAnimate(name);
    HeroClassRules::playSound(*this, name, kSounds, stepSoundCounter);
}

void HeroBow::skillA() {
    if (isMainHero_)
        GameBLL::instance()->setViewScreeCenter();
}

void HeroBow::bulletCallback(BulletObject* projectile) {
    if (projectile)
        projectile->executeCallback();
}

AttackObject* HeroBow::createAttackObject() {
    const int slot = HeroClassRules::currentSlot(*this);
    switch (slot) {
        case 0:
        case 1:
        case 2:
        case 3:
            fireChainArrow();
            return nullptr;
        case HeroClassRules::kFirstSkillSlot:
            fireLob();
            return nullptr;
        case HeroClassRules::kFirstSkillSlot + 1:
            fireFan();
            return nullptr;
        case HeroClassRules::kFirstSkillSlot + 2: {
            // This volume knocks down whichever hit event asked for it, since dispatchHit sets the
            // flag but does not clear it.
            AttackObject* volume = HeroClassRules::meleeVolume(*this, slot, kVolumeHeight, 280.0f, false);
            if (volume)
                volume->setIsHitDown(true);
            return volume;
        }
        case HeroClassRules::kFirstSkillSlot + 3:
            return skillDVolume();
        default:
            return nullptr;
    }
}

void HeroBow::fireChainArrow() {
    BulletObject* arrow = makeArrow(*this, "v_arrow_1.png", 8.0f, record_.attack, false);
    if (!arrow)
        return;
    const engine::Point at = position();
    const float width = static_cast<float>(GameBLL::instance()->getMaxMapWidth());
    const float sign = getFacing() ? 1.0f : -1.0f;
    arrow->setPosition(at + arrowOffset_);
    // The target lies a full map width ahead at the arrow's own height, so the flight is level.
    // With a map 3000 wide and the archer at x 500, it aims at 3500 facing right and at -2500
    // facing left.
    arrow->setTargetPos(at + engine::Point{sign * width, arrowOffset_.y}, kArrowSpeed);
    BulletBLL::getInstance()->addBullet(arrow);
}

void HeroBow::fireLob() {
    const SkillModel& skill = skills_[0];
    BulletObject* arrow =
        makeArrow(*this, "v_arrow_2.png", 32.0f,
                  HeroClassRules::skillValue(skill.damage, skill.hits, record_.attack), true);
    if (!arrow)
        return;
    const bool right = getFacing();
    // The sign of d mirrors the whole path. Facing right from x 400, the flight ends at 1680 with
    // control points at 656 and 1424. The curve sinks by at most three quarters of their dip, 225
    // of 300, so halfway it passes 30 above the archer's feet.
    const float d = right ? kScreenWidth : -kScreenWidth;
    const engine::Point start = position() + engine::Point{0.0f, 255.0f};
    const engine::Point end = start + engine::Point{d, 0.0f};
    // Both control points dip 300 below the start; they sit a fifth of the way in from each end.
    const engine::Point control1{start.x + 0.2f * d, start.y - 300.0f};
    const engine::Point control2{end.x - 0.2f * d, start.y - 300.0f};
    arrow->setPosition(start);
    arrow->setRotation(right ? 21.24f : -21.24f);
    arrow->setIsDone(true);  // the action flies it; the bullet manager only tests its hits
    BulletBLL::getInstance()->addBullet(arrow);
    // The callback runs on the arrow itself (it is the action's target), never on the archer.
    auto* flight = engine::Sequence::create({engine::BezierMove::createTo(0.5f, control1, control2, end),
                                             engine::Callback::createWithNode([](engine::Node* node) {
                                                 bulletCallback(dynamic_cast<BulletObject*>(node));
                                             })});
    if (YvRotateWithAction* turning = YvRotateWithAction::create(flight))
        arrow->runAction(turning);
}

void HeroBow::fireFan() {
    const SkillModel& skill = skills_[1];
    const int attack = HeroClassRules::skillValue(skill.damage, skill.hits, record_.attack);
    const bool right = getFacing();
    // The directions are 345, 335 and 325 degrees facing right, and 215, 205 and 195 facing left.
    // Taking each from 180 (modulo 360) turns one set into the other, so the left fan is the
    // mirror image, shot in the opposite order.
    const float base = right ? 345.0f : 215.0f;
    const engine::Point start = position() + engine::Point{0.0f, 272.0f};
    for (int i = 0; i < 3; ++i) {
        BulletObject* arrow = makeArrow(*this, "v_arrow_3.png", 8.0f, attack, true);
        if (!arrow)
            return;
        const engine::Point target =
            YvTools::getRoundPoint(start, base - 10.0f * static_cast<float>(i), 1700.0f);
        // The picture points right, or left when mirrored: turn it so that its tip leads the flight.
        const float angle = YvTools::getAngle(target, start);
        arrow->setRotation(right ? angle : angle - 180.0f);
        arrow->setPosition(start);
        arrow->setTargetPos(target, kFanSpeed);
        BulletBLL::getInstance()->addBullet(arrow);
    }
}

AttackObject* HeroBow::skillDVolume() {
    AttackObject* volume = AttackObject::create();
    if (!volume)
        return nullptr;
    const SkillModel& skill = skills_[3];
    const engine::Point at = position();
    // Reach is measured on the screen, not taken from the skill's reach, while the volume is
    // placed in the coordinates of the archer's parent. An archer at x 2000 there, shown at screen
    // x 300, covers 2000 to 2980 facing right and 1700 to 2000 facing left.
    float screenX = parent() ? parent()->convertToWorldSpace(at).x : at.x;
    // An archer beyond either edge of the screen still reaches no further than the screen is wide.
    screenX = std::clamp(screenX, 0.0f, kScreenWidth);
    volume->setAttackObject(this);
    volume->setAttack(HeroClassRules::skillValue(skill.damage, skill.hits, record_.attack));
    volume->setRepelPower(120.0f);
    if (getFacing())
        volume->setAttRange({at.x, at.y, kScreenWidth - screenX, kVolumeHeight});
    else
        volume->setAttRange({at.x - screenX, at.y, screenX, kVolumeHeight});
    return volume;
}

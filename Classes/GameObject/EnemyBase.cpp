/*
 * Runs one battle enemy from its record to its removal. loadData has to come first, as it copies
 * the record and builds the parts that depend on it; update then drives the behaviour tree, for
 * which readBevNodeInputData gathers the input and updateAIOutData applies the result. Frame
 * events become blows in strike, while hits arrive in beAttack, which picks a reaction and leaves
 * the damage to subBlood and, when health runs out, to die. Removal goes through leaveBattle,
 * either at the end of the death movement or at the next update.
 */
#include "Classes/GameObject/EnemyBase.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Classes/AI/EnemyAI.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameObject/ActorTint.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/GameObject/MovementName.h"
#include "Classes/UI/GameLayer.h"
#include "YvLib/YvScatterAction.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kMarkerZOrder = 10000000;
constexpr int kHealthBarZOrder = 100;

// A text field of a record copy ends within its width, whatever the file held.
template <std::size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = '\0';
}

}  // namespace

EnemyBase::EnemyBase() : ai_(new EnemyAI(this)) {
    heading = {1.0f, 0.0f};
    mass_ = 1.0;
    inputData_->control = nullptr;
    // Starts out equal to the heading, so an output applied before the tree has chosen a direction
    // does not turn the enemy.
    outputData_->facing = heading;
}

EnemyBase::~EnemyBase() {
    delete ai_;
}

EnemyBase* EnemyBase::create() {
    return engine::finishCreate(new (std::nothrow) EnemyBase());
}

void EnemyBase::loadData(const EnemyModel* record) {
    if (!record)
        return;
    // The enemy works on a copy of its own, so damage lowers the health in this copy and leaves
    // the source record as it was.
    std::memcpy(static_cast<void*>(&record_), record, sizeof(EnemyModel));
    terminate(record_.bulletPicture);
    terminate(record_.bulletStartOffset);
    terminate(record_.bulletEndOffset);
    terminate(record_.healthBarPosition);
    terminate(record_.chaseTime);
    terminate(record_.idleAfterAttack);
    terminate(record_.idleBeforeAttack);
    terminate(record_.explosionEffect);
    loadActionFile(record_.actionFile);
    setFacing({1.0f, 0.0f});

    maxSpeed_ = record_.moveSpeed;
    // Level 1 goes in as 0. The call is handed the record copy itself, so the bar width, attack
    // distance and figure labels below use the record as it stands afterwards.
    UpgradeSystem::setEnemyLv(record_.level - 1, &record_);

    healthBarOffset_ = engine::parsePoint(record_.healthBarPosition);
    healthBar_ = HealthBarCompoment::create("imgs/xuetiao_beijing.png", "imgs/guaiwu_xuetiao.png",
                                            "imgs/guaiwu_xuetiao_2.png");
    if (healthBar_) {
        healthBar_->setPosition(healthBarOffset_);
        if (armature_)
            armature_->addChild(healthBar_, kHealthBarZOrder);
        else
            addChild(healthBar_, kHealthBarZOrder);  // no armature: the bar still belongs to the enemy
    }

    // Every enemy plays all its movements at a speed of its own, 1× to 2×.
    if (armature_)
        armature_->animation().setSpeedScale(1.0f + YvTools::getRandFloat(0.0f, 1.0f));

    // The sheet has to be in the cache before the shadow is looked up by its frame name.
    engine::SpriteFrameCache::instance().addSheet("guge/kelm_effect_10.plist");
    shadow_ = engine::Sprite::createWithFrameName("n_shadow_1.png");
    if (shadow_) {
        shadow_->setPosition(0.0f, -10.0f);
        addChild(shadow_, -1);
    }

    // A missing bar picture has no width to scale by.
    if (healthBar_ && healthBar_->contentSize().width > 0.0f)
        healthBar_->setScaleX(static_cast<float>(record_.healthBarWidth) / healthBar_->contentSize().width);

    ai_->createBevTree();

    // Each enemy strikes from a slightly shorter distance of its own.
    inputData_->attackDistance = static_cast<int>(static_cast<float>(record_.attackDistance) -
                                                  (20.0f + YvTools::getRandFloat(0.0f, 30.0f)));

    // Needs the shadow made above, because the marker becomes its child.
    setQualityEffect();
    showEnemyInfo();
}

void EnemyBase::setQualityEffect() {
    if (!shadow_ || (record_.quality != 1 && record_.quality != 2))
        return;
    engine::Sprite* marker = engine::Sprite::createWithFrameName("effect_9_1.png");
    if (!marker)
        return;
    const engine::Size size = shadow_->contentSize();
    // Measured in the shadow's own space: on a shadow of 100 × 40 the marker sits at (50, 34.8).
    marker->setPosition(size.width * 0.5f, size.height * 0.87f);
    marker->setColor(record_.quality == 1 ? engine::Color{160, 63, 205, 255} : engine::Color{238, 0, 0, 255});
    shadow_->addChild(marker, kMarkerZOrder);
}

void EnemyBase::showEnemyInfo() {
    const struct {
        const char* caption;
        int value;
    } figures[] = {
        {"攻击力:", record_.attack},
        {"血量:", record_.health},
        {"经验:", record_.experience},
        {"等级:", record_.level},
    };
    // The labels stack upwards, from attack at 20 points above the bar's offset to level at 80.
    // The step is taken even when a label cannot be made, so the others keep their places.
    float dy = 20.0f;
    for (const auto& figure : figures) {
        std::string text = figure.caption;
        text += std::to_string(figure.value);
        if (engine::Label* label = engine::Label::create(text, 16.0f)) {
            label->setAnchorPoint({0.0f, 0.5f});
            label->setPosition(healthBarOffset_ + engine::Point{-50.0f, dy});
            addChild(label);
        }
        dy += 20.0f;
    }
}

void EnemyBase::puton(engine::Point position) {
    setPosition(position);
    // Keeps the output record in step with the node; updateAIOutData moves the enemy to the
    // position found in its output, so an old one left here could pull the enemy back.
    outputData_->position = position;
}

void EnemyBase::update(float dtSeconds) {
    // A dead enemy no longer runs its tree. The flag comes from die when no death movement is
    // playing, so that removal happens here and not in the middle of the blow that killed it.
    if (bodyState_ == GameEnum::Dead) {
        if (removeWhenUpdated_)
            leaveBattle();
        return;
    }
    ai_->update(dtSeconds);
}

YvOBB* EnemyBase::getOBB() {
    // The box stands on the feet: at (200, 100) with a bar offset of 120 it spans x 169 to 231 and
    // y 100 to 220.
    const engine::Point p = position();
    const float half = kBodyWidth * 0.5f;
    const float h = healthBarOffset_.y;
    obb_.setVertex(0, p.x - half, p.y);
    obb_.setVertex(1, p.x + half, p.y);
    obb_.setVertex(2, p.x + half, p.y + h);
    obb_.setVertex(3, p.x - half, p.y + h);
    return &obb_;
}

const char* EnemyBase::runningLeafName() const {
    return ai_->runningLeafName();
}

void EnemyBase::playSound(const char* what) const {
    char path[64];
    std::snprintf(path, sizeof(path), "sound/enemy_%d_%s.mp3", record_.id, what);
    SoundBLL::getInstance()->playEffect(path);
}

// Aims at the nearest hero. With no heroes in the battle the target stays the enemy's own
// position, at distance 0.
BTNodeInputData* EnemyBase::readBevNodeInputData() {
    GameBLL* battle = GameBLL::instance();
    const engine::Point own = position();
    engine::Point target = own;
    float best = 0.0f;
    bool found = false;
    for (const auto& hero : battle->getHeroes()) {
        const float distance = own.distanceTo(hero->position());
        if (!found || distance < best) {  // ties keep the earlier hero
            target = hero->position();
            best = distance;
            found = true;
        }
    }
    const GameLayer* layer = battle->getGameLayer();
    inputData_->isPlayerControlled = false;
    inputData_->control = nullptr;
    inputData_->actor = this;
    inputData_->bodyState = bodyState_;
    inputData_->moveSpeed = record_.moveSpeed;
    inputData_->position = own;
    inputData_->targetPosition = target;
    // The repel power of the last hit, stored by beAttack, reaches the tree through this field.
    inputData_->hurtTime = knockBack_;
    inputData_->mapMoveWidth =
        layer ? layer->getMapMoveWidth() : static_cast<float>(battle->getMaxMapWidth());
    return inputData_;
}

void EnemyBase::updateAIOutData(BTNodeOutputData* output) {
    if (!output)
        return;
    velocity_ = output->velocity;
    setFacing(output->facing);
    // readBevNodeInputData does not fill in the facing, so it is carried back to the input here.
    inputData_->facing = output->facing;
    // (0, 0) stands for no position request, so the tree cannot send an enemy to exactly that
    // point.
    if (output->position != engine::Point{0.0f, 0.0f})
        setPosition(output->position);
    applyOutputEvents(*output, "enemy");
}

void EnemyBase::movementEvent(engine::Armature* armature, int type, const std::string& name) {
    BaseActionObject::movementEvent(armature, type, name);
}

void EnemyBase::frameEvent(engine::Bone* /*bone*/, const std::string& name, int /*originFrame*/,
                           int /*currentFrame*/) {
    // The plain hit is tested first: if the action file gives both events the same name, the blow
    // does not knock down.
    if (name == actionFile_.hitEvent)
        strike(false);
    else if (name == actionFile_.hitDownEvent)
        strike(true);
}

void EnemyBase::strike(bool hitDown) {
    keepAliveThisFrame();
    playSound("attack");
    AttackObject* attack = createAttackObject();
    if (!attack)
        return;
    if (hitDown)
        attack->setIsHitDown(true);
    GameBLL::instance()->attackForEnemy(attack);
}

AttackObject* EnemyBase::createAttackObject() {
    AttackObject* attack = AttackObject::create();
    if (!attack)
        return nullptr;
    attack->setAttackObject(this);
    attack->setIsHitDown(false);
    attack->setAttack(0);  // a hero's damage comes from the attacker's record
    const engine::Point p = position();
    const auto reach = static_cast<float>(record_.attackDistance);
    // The area starts at the feet and extends the way the enemy faces: at x 300 with a reach of 80
    // it covers 300 to 380 facing right and 220 to 300 facing left.
    const float left = getFacing() ? p.x : p.x - reach;
    attack->setAttRange({left, p.y, reach, 100.0f});
    return attack;
}

void EnemyBase::beAttack(AttackObject* attack) {
    if (!attack || bodyState_ == GameEnum::Dead)
        return;
    // Holds the enemy until the frame ends, in case the calls below lead to its release while this
    // method is still running.
    keepAliveThisFrame();
    playSound("beattack");
    GameBLL::instance()->shake(0.3f, 8.0f, 8.0f);
    knockBack_ = attack->getRepelPower();

    // A boss keeps swinging through a hit.
    const bool holdsOn = record_.kind == 2 && bodyState_ == GameEnum::Attack;
    // An enemy already knocked down does not start another reaction, but like a boss that holds on
    // it still takes the flash, the effect and the damage.
    if (!holdsOn && bodyState_ != GameEnum::KnockedDown) {
        if (attack->getIsHitDown()) {
            if (canPlay(actionFile_.knockDownMove))
                changeState(GameEnum::KnockedDown, actionFile_.knockDownMove);
        } else {
            // Ordinary enemies reel the second way about half the time; without a second hurt movement
            // the first one plays.
            const char* reaction = actionFile_.hurtMove1;
            if (record_.quality == 0 && YvTools::getRandFloat(0.0f, 1.0f) > 0.5f &&
                canPlay(actionFile_.hurtMove2))
                reaction = actionFile_.hurtMove2;
            // Hurt lasts until its movement ends: without one to play the enemy does not flinch at all.
            if (canPlay(reaction))
                changeState(GameEnum::Hurt, reaction);
        }
    }

    onShaderChange(GameEnum::Hit);
    EffectBLL::getInstance()->addEnemyEffect(this, attack);
    // Damage comes last: a deadly blow turns the state to Dead, and a hurt or knock-down state set
    // after it would undo that.
    subBlood(attack->getAttack());
}

void EnemyBase::subBlood(int attack) {
    if (bodyState_ == GameEnum::Dead)
        return;
    const int d = HeroBase::baseDamage(attack, record_.defence);
    const float r = YvTools::getRandFloat(-0.1f, 0.1f);
    // The cast cuts towards zero: a base of 50 with r = 0.05 gives 50 + 2 = 52, and a base of 0 to
    // 9 is dealt unchanged.
    const int damage = d + static_cast<int>(static_cast<float>(d) * r);
    record_.health -= damage;
    if (healthBar_)
        healthBar_->setHpPercentage(getHpPercent());
    if (record_.health > 0) {
        if (GameLayer* layer = GameBLL::instance()->getGameLayer())
            layer->subCurrHp(position(), 20, damage, zOrder());
    } else {
        die();
    }
}

float EnemyBase::getHpPercent() const {
    if (record_.maxHealth <= 0)
        return 0.0f;
    const float percent = static_cast<float>(record_.health) / static_cast<float>(record_.maxHealth) * 100.0f;
    // subBlood lets health fall below zero, so the result is held at 0: 30 of 120 gives 25, and −5
    // of 120 gives 0.
    return percent < 0.0f ? 0.0f : percent;
}

void EnemyBase::die() {
    // A repeated call ends here, so the battle controller is told of the death once.
    if (bodyState_ == GameEnum::Dead)
        return;
    keepAliveThisFrame();
    // The state turns Dead before the battle controller and the effects are called, so a call from
    // there back into beAttack, subBlood or die returns at once.
    changeState(GameEnum::Dead, actionFile_.dieMove);
    // Removal waits for the end of the death movement; an enemy that cannot play one (no armature, "null",
    // a name its armature lacks) would never be removed and the level would never end: it goes at its next
    // update instead.
    const bool dying = canPlay(actionFile_.dieMove) &&
                       armature_->animation().currentMovementName() == actionFile_.dieMove &&
                       armature_->animation().isPlaying();
    removeWhenUpdated_ = !dying;
    if (healthBar_)
        healthBar_->setHpVisible(false);
    GameBLL::instance()->enemyWillDie(this);
    EffectBLL::getInstance()->addEffect(this, "effect_22", {0.0f, 0.0f}, true);
    burstApart();
}

void EnemyBase::burstApart() {
    if (!armature_)
        return;
    // Each bone gets actions of its own with a random figure, so the parts do not move as one: it
    // scatters first, then blinks 16 times within a second. A bone whose actions cannot be made is
    // passed over and the rest still burst.
    for (engine::Bone* bone : armature_->bones()) {
        YvScatterAction* scatter =
            YvScatterAction::create(YvTools::getRandFloat(300.0f, 550.0f), 300.0f, 400.0f, 0.2f);
        engine::Blink* blink = engine::Blink::create(1.0f, 16);
        if (!scatter || !blink)
            continue;
        if (engine::Sequence* burst = engine::Sequence::create({scatter, blink}))
            bone->runAction(burst);
    }
}

void EnemyBase::animateFinish(const std::string& name) {
    // Read before the base class handles the finished movement, so the tests below do not depend
    // on the state it leaves behind.
    const bool dead = bodyState_ == GameEnum::Dead;
    BaseActionObject::animateFinish(name);
    // Removal needs both: the movement that ended is the death movement, and the enemy was dead
    // when it ended. A death movement shown on a living enemy does not take it off the field.
    if (name != actionFile_.dieMove || !dead) {
        if (dead)  // the end of a movement the death interrupted brings no one back
            setBodyState(GameEnum::Dead);
        return;
    }
    setBodyState(GameEnum::Dead);
    if (armature_)
        armature_->animation().stop();
    leaveBattle();
}

void EnemyBase::leaveBattle() {
    if (removed_)
        return;
    // Set before the controller is called, so a second arrival, from update or from animateFinish,
    // does nothing.
    removed_ = true;
    removeWhenUpdated_ = false;
    // Keeps the object valid for the calling method to return into once the controller has taken
    // the enemy off the field.
    keepAliveThisFrame();
    GameBLL::instance()->removeEnemy(this);
}

void EnemyBase::beAttackKnowAnimate() {
    // Without a playable knock-down movement the current one simply goes on.
    if (canPlay(actionFile_.knockDownMove))
        playAnimate(actionFile_.knockDownMove);
}

void EnemyBase::setHpBarVisible(bool visible) {
    if (healthBar_)
        healthBar_->setHpVisible(visible);
}

void EnemyBase::setShadowVisible(bool visible) {
    if (shadow_)
        shadow_->setVisible(visible);
}

void EnemyBase::onShaderChange(GameEnum::EnemyEvent /*event*/) {
    ActorTint::run(armature_, ActorTint::kEnemyTint);
}

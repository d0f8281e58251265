/*
 * Runs a hero through a battle, from loading to removal. loadData takes a private copy of the
 * record, works out its figures, attaches the bar and shadow and builds the behaviour tree. In
 * play, readBevNodeInputData describes the battle to the tree, and updateAIOutData turns its
 * answer into velocity, facing and events. A blow passes through beAttack and subBlood to die, but
 * the hero leaves the battle only when animateFinish sees the death movement end.
 */
#include "Classes/GameObject/HeroBase.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Classes/AI/HeroAI.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameObject/ActorTint.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/DropObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "Classes/GameObject/MovementName.h"
#include "Classes/UI/GameLayer.h"
#include "Classes/UI/GameUILayer.h"
#include "YvLib/YvArmSpeedAction.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

HeroBase::HeroBase() : ai_(new HeroAI(this)) {
    velocity_ = {0.0f, 0.0f};
    heading = {1.0f, 0.0f};
    mass_ = 1.0;
    // Stays null until readBevNodeInputData sets it for the main hero; updateAIOutData tests it
    // before touching any buttons.
    inputData_->control = nullptr;
    // The tree's facing request starts as the hero's own heading, so a frame without a facing request
    // keeps the hero turned as it was.
    outputData_->facing = heading;
}

HeroBase::~HeroBase() {
    // The hero owns the AI made in its constructor, and the AI holds a pointer back to the hero,
    // so neither may outlive this point.
    delete ai_;
}

HeroBase* HeroBase::create() {
    return engine::finishCreate(new (std::nothrow) HeroBase());
}

// Copies the whole skill array in one go, so the argument must point to four records; fewer would
// be read past their end. Null keeps the present skills.
void HeroBase::setSkills(const SkillModel* four) {
    if (four)
        std::memcpy(static_cast<void*>(skills_), four, sizeof(skills_));
}

void HeroBase::loadData(const HeroModel* record) {
    if (!record)
        return;
    // Damage and healing later change this copy, so the caller's record stays as it was.
    std::memcpy(static_cast<void*>(&record_), record, sizeof(HeroModel));
    // Ends both texts inside their arrays, even when the record filled them to the last byte.
    record_.healthBarPosition[sizeof(record_.healthBarPosition) - 1] = '\0';
    record_.hitEffectMovement[sizeof(record_.hitEffectMovement) - 1] = '\0';
    loadActionFile(record_.actionFile);
    UpgradeSystem::calculationHeroData(&record_);
    // Runs after the hero data is worked out and takes the skills as they are now, so they must be
    // set before loadData.
    UpgradeSystem::calculationHeroPower(&record_, skills_);

    healthBar_ = HealthBarCompoment::create("imgs/xuetiao_beijing.png", "imgs/hero_xuetiao.png",
                                            "imgs/hero_xuetiao_2.png");
    if (healthBar_) {
        healthBar_->setPosition(engine::parsePoint(record_.healthBarPosition));
        healthBar_->setHpVisible(true);
        if (armature_)
            armature_->addChild(healthBar_, 100);
        else
            addChild(healthBar_, 100);  // no armature: the bar still belongs to the hero
    }

    engine::SpriteFrameCache::instance().addSheet("guge/kelm_effect_10.plist");
    shadow_ = engine::Sprite::createWithFrameName("n_shadow_1.png");
    if (shadow_) {
        shadow_->setPosition(0.0f, -10.0f);
        // A negative z-order draws the shadow behind the hero, while the bar at 100 stays in
        // front.
        addChild(shadow_, -1);
    }

    // A missing bar picture has no width to scale by.
    if (healthBar_ && healthBar_->contentSize().width > 0.0f)
        healthBar_->setScaleX(static_cast<float>(record_.healthBarWidth) / healthBar_->contentSize().width);

    // Built last, when the record, bar and shadow are in place.
    ai_->createBevTree();
}

void HeroBase::update(float dtSeconds) {
    // Death stops thinking, moving and cooldowns alike; only the death movement still runs to its
    // end.
    if (bodyState_ == GameEnum::Dead)
        return;
    // The tree goes first, so a velocity it sets already counts in this frame's move.
    ai_->update(dtSeconds);
    updatePosition(dtSeconds);
    for (SkillModel& skill : skills_) {
        if (skill.cooldownLeft > 0.0f) {
            skill.cooldownLeft -= dtSeconds;
            // Stops at exactly 0: with 0.01 s left and a 0.016 s frame the result would otherwise
            // be -0.006.
            if (skill.cooldownLeft < 0.0f)
                skill.cooldownLeft = 0.0f;
        }
    }
}

// The hero's position is the middle of the box's edge at y, and the corners go round from there.
// The pointer refers to the hero's own box, so the next call overwrites what it shows.
YvOBB* HeroBase::getOBB() {
    const engine::Point p = position();
    const float half = kBodyWidth * 0.5f;
    obb_.setVertex(0, p.x - half, p.y);
    obb_.setVertex(1, p.x + half, p.y);
    obb_.setVertex(2, p.x + half, p.y + kBodyHeight);
    obb_.setVertex(3, p.x - half, p.y + kBodyHeight);
    return &obb_;
}

void HeroBase::animateFinish(const std::string& name) {
    // Read before the base call, which resets the state when a movement finishes; afterwards the
    // death could no longer be seen.
    const bool dead = bodyState_ == GameEnum::Dead;
    BaseActionObject::animateFinish(name);
    if (name != actionFile_.dieMove) {
        if (dead)  // the end of a movement the death interrupted brings no one back
            setBodyState(GameEnum::Dead);
        return;
    }
    setBodyState(GameEnum::Dead);
    if (armature_)
        armature_->animation().stop();
    // Removal may drop the battle's hold on the hero while this method is still running, so the
    // hero is kept for the frame first.
    keepAliveThisFrame();
    GameBLL::instance()->removeHero(this);
}

void HeroBase::beAttack(int /*value*/) {
    ENGINE_LOG_INFO("actor", "HeroBase::beAttack");
    EffectBLL::getInstance()->addHeroEffect(this);
}

void HeroBase::beAttack(AttackObject* attack) {
    // A hero in its hurt movement ignores further blows completely, damage included. One that is
    // knocked down still takes damage.
    if (!attack || bodyState_ == GameEnum::Dead || bodyState_ == GameEnum::Hurt)
        return;
    keepAliveThisFrame();
    // Only a standing or running hero is interrupted. During an attack or skill the movement goes
    // on, but the tint, effect and damage still follow.
    if (bodyState_ == GameEnum::Idle || bodyState_ == GameEnum::Run) {
        // Hurt and KnockedDown last until their movement ends: without one to play the hero would stay in
        // them for good (immune, or down, for the rest of the battle), so it does not flinch at all.
        const bool down = attack->getIsHitDown();
        const char* reaction = down ? actionFile_.knockDownMove : actionFile_.hurtMove1;
        if (canPlay(reaction))
            changeState(down ? GameEnum::KnockedDown : GameEnum::Hurt, reaction);
    }
    onShaderChange(GameEnum::Hit);
    EffectBLL::getInstance()->addHeroEffect(this);
    // Damage is computed from the enemy's record, so a blow without an enemy behind it shows its
    // tint and effect but costs no health.
    auto* enemy = dynamic_cast<EnemyBase*>(attack->getAttackObject());
    if (!enemy) {
        ENGINE_LOG_WARN("actor", "HeroBase::beAttack: the blow has no enemy attacker; no damage");
        return;
    }
    subBlood(enemy);
}

// Defence takes a growing share of the attack but never all of it, and 2.5 percent of the attack
// is added on top. Attack 100 against defence 20 gives c = 1 and 50 + 2.5, cut to 52; against
// defence 0 it gives 102.
int HeroBase::baseDamage(int attack, int defence) {
    const double a = attack;
    // A negative defence counts as none: at -20 the formula would divide by zero, below it turn the damage
    // upside down.
    const double c = (defence < 0 ? 0 : defence) * 0.05;
    const double base = a * (1.0 - c / (c + 1.0)) + a * 0.025;
    return static_cast<int>(base);
}

void HeroBase::subBlood(EnemyBase* attacker) {
    if (bodyState_ == GameEnum::Dead || !attacker)
        return;
    const int d = baseDamage(attacker->getEnemyModel()->attack, record_.defence);
    const float r = YvTools::getRandFloat(-0.1f, 0.1f);
    // Spreads the damage by up to a tenth either way, cut to whole points: 52 becomes 47 to 57. A
    // base of 9 or less never varies, because its tenth is below one point.
    const int damage = d + static_cast<int>(static_cast<float>(d) * r);
    record_.health -= damage;
    // Updated before the death check, so a fatal blow also drains the bar to 0.
    if (healthBar_)
        healthBar_->setHpPercentage(getHpPercent());
    GameBLL* battle = GameBLL::instance();
    if (isMainHero_ && battle->getHudLayer())
        battle->getHudLayer()->updateHeroState(this, true);
    // Only a blow the hero survives shows a damage number; otherwise the death begins here.
    if (record_.health > 0) {
        if (battle->getGameLayer())
            battle->getGameLayer()->subCurrHp(position(), 20, damage, zOrder());
    } else {
        die();
    }
}

// Keeps the bar's value from going below 0: 30 of 120 gives 25, and health of -5 gives 0. A
// maximum of 0 or less would break the division and counts as empty.
float HeroBase::getHpPercent() const {
    if (record_.maxHealth <= 0)
        return 0.0f;
    const float percent = static_cast<float>(record_.health) / static_cast<float>(record_.maxHealth) * 100.0f;
    return percent < 0.0f ? 0.0f : percent;
}

void HeroBase::die() {
    // Once the state is Dead, update, beAttack and subBlood all return early, so the death cannot
    // start twice. The hero stays in the battle until this movement ends.
    changeState(GameEnum::Dead, actionFile_.dieMove);
    keepAliveThisFrame();
    GameBLL::instance()->heroWillDie(this);
}

void HeroBase::addHp(int amount) {
    // Healing stops at the maximum: 90 of 100 plus 20 gives 100, while the number shown below is
    // still the 20 passed in.
    record_.health = std::min(record_.health + amount, record_.maxHealth);
    GameBLL* battle = GameBLL::instance();
    if (isMainHero_ && battle->getHudLayer())
        battle->getHudLayer()->updateHeroState(this, true);
    if (battle->getGameLayer())
        battle->getGameLayer()->addHpNumber(position(), amount);
}

void HeroBase::addExp(int amount) {
    if (UpgradeSystem::addHeroExp(amount, &record_))
        EffectBLL::getInstance()->addHeroEffectUp(this);
}

void HeroBase::animateSpeed(float /*unused*/) {
    if (!armature_)
        return;
    YvArmSpeedAction* slow =
        YvArmSpeedAction::create(YvTools::getRandFloat(0.0f, 0.5f), YvTools::getRandFloat(0.0f, 0.5f));
    YvArmSpeedAction* back = YvArmSpeedAction::create(YvTools::getRandFloat(0.0f, 0.5f), 1.0f);
    if (slow && back)
        armature_->runAction(engine::Sequence::create({slow, back}));
}

void HeroBase::setInitPosition(engine::Point position) {
    setPosition(position);
    // The tree's output carries a position of its own, so both are set together and start out
    // equal.
    outputData_->position = position;
}

void HeroBase::getDropObject(DropObject* drop) {
    if (!drop)
        return;
    GameBLL* battle = GameBLL::instance();
    if (drop->getType() == DropObject::Gold) {
        battle->addMoney(10);
        if (battle->getGameLayer())
            battle->getGameLayer()->addCoinTips(position(), 10, 10, 10);
        EffectBLL::getInstance()->addEffect(this, "effect_4", {0.0f, 0.0f}, true);
    } else if (drop->getType() == DropObject::Equipment) {
        // The drop counts from 0 and the inventory from 1: index 4 is stored as equipment 5, but
        // the list of won pieces keeps 4.
        const int index = drop->getWeaponIndex();
        // Only a piece that reached the inventory file is shown and listed as won.
        EquipmentLocalBLL* inventory = EquipmentLocalBLL::create();
        if (!inventory || !inventory->addEquip(index + 1)) {
            ENGINE_LOG_WARN("equipment", "the picked-up equipment %d could not be stored; it is not won",
                            index + 1);
            return;
        }
        if (battle->getGameLayer())
            battle->getGameLayer()->addEquiptips(position(), drop);
        battle->getPickedWeaponIndices().push_back(index);
    }
}

// Fills the tree's input afresh on each call and returns the same object, so its values hold only
// until the next call.
BTNodeInputData* HeroBase::readBevNodeInputData() {
    GameBLL* battle = GameBLL::instance();
    const engine::Point own = position();
    // The hero's own position stands for having no target, and it remains when the search finds
    // nobody.
    engine::Point target = own;
    const auto& enemies = battle->getEnemies();
    if (!enemies.empty()) {
        EnemyBase* first = enemies.front().get();
        if (first->getBodyState() != GameEnum::Dead)
            target = first->position();
        float best = own.distanceTo(target);
        // With the first enemy alive, its distance is the one to beat: at 300, another at 120
        // wins. If the first is dead the distance is 0, so the attack distance becomes the limit;
        // at 100, the enemy at 120 is not chosen.
        if (best <= 0.0f)
            best = static_cast<float>(record_.attackDistance);
        for (const auto& enemy : enemies) {
            const float distance = own.distanceTo(enemy->position());
            // Enemies without health are passed over, and at equal distances the one found earlier
            // is kept.
            if (enemy->getEnemyModel()->health > 0 && distance < best) {
                target = enemy->position();
                best = distance;
            }
        }
    }
    inputData_->isPlayerControlled = isMainHero_;
    inputData_->control = isMainHero_ ? static_cast<IUIControl*>(battle) : nullptr;
    // The main hero is steered through the control, so the target found above is dropped.
    if (isMainHero_)
        target = own;
    // Without a main hero in the battle, the hero counts as its own leader.
    HeroBase* leader = battle->getMainHero();
    inputData_->actor = this;
    inputData_->bodyState = bodyState_;
    inputData_->moveSpeed = record_.moveSpeed;
    inputData_->targetPosition = target;
    inputData_->position = own;
    inputData_->leaderPosition = leader ? leader->position() : own;
    inputData_->attackDistance = record_.attackDistance;
    inputData_->facing = heading;
    return inputData_;
}

void HeroBase::updateAIOutData(BTNodeOutputData* output) {
    if (!output)
        return;
    // Set only for the main hero. The buttons are cleared after the tree has answered, so presses
    // it has already seen do not carry over to its next pass.
    if (inputData_->control) {
        inputData_->control->resetSkillButton();
        inputData_->control->clearLatchedButtons();
    }
    velocity_ = output->velocity;
    setFacing(output->facing);
    inputData_->facing = output->facing;
    // Events are applied last, so a movement they start finds the new velocity and facing in
    // place.
    applyOutputEvents(*output, "hero");
}

void HeroBase::playAnimate(const std::string& name) {
    BaseActionObject::playAnimate(name);
    // This name stands for no movement, so no skill is matched and no cooldown starts.
    if (name == "null")
        return;
    // The order must match skills_, since the index found here picks both the cooldown and the
    // skill hook.
    const char* skills[4] = {actionFile_.skillMove1, actionFile_.skillMove2, actionFile_.skillMove3,
                             actionFile_.skillMove4};
    for (int i = 0; i < 4; ++i) {
        if (name != skills[i])
            continue;
        // The cooldown starts with the movement, whoever asked for it: a cooldown of 8 s is set
        // here and counted down by update.
        skills_[i].cooldownLeft = skills_[i].cooldown;
        switch (i) {
            case 0:
                skillA();
                break;
            case 1:
                skillB();
                break;
            case 2:
                skillC();
                break;
            default:
                skillD();
                break;
        }
        return;
    }
}

void HeroBase::frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) {
    BaseActionObject::frameEvent(bone, name, originFrame, currentFrame);
}

void HeroBase::setMainHero(bool isMain) {
    // The old marker goes first whatever the new role, so repeated calls never stack markers and a
    // former main hero loses its own.
    if (shadow_)
        shadow_->removeChildByTag(kMarkerTag);
    if (isMain && shadow_) {
        engine::ArmatureDataRegistry::instance().addFile("guge/kelm_effect_1.csb");
        if (engine::Armature* marker = engine::Armature::create("kelm_effect_1")) {
            marker->setColor({25, 219, 44, 255});
            const engine::Size size = shadow_->contentSize();
            marker->setPosition(size.width * 0.5f, size.height * 0.5f);
            shadow_->addChild(marker);
            marker->animation().play("effect_9", -1, -1);
            // The tag is how the next call finds this marker to remove it.
            marker->setTag(kMarkerTag);
        }
    }
    // Only companions show a bar over their heads; subBlood and addHp report the main hero's
    // health to the HUD layer instead.
    if (healthBar_)
        healthBar_->setHpVisible(!isMain);
    isMainHero_ = isMain;
}

void HeroBase::setHpBarVisible(bool visible) {
    if (healthBar_)
        healthBar_->setHpVisible(visible);
}

void HeroBase::setShadowVisible(bool visible) {
    if (shadow_)
        shadow_->setVisible(visible);
}

void HeroBase::attackEvent(AttackObject* attack) {
    GameBLL::instance()->attackForHero(this, attack);
}

// The event is ignored: whatever is passed, the armature gets the one hero tint.
void HeroBase::onShaderChange(GameEnum::EnemyEvent /*event*/) {
    ActorTint::run(armature_, ActorTint::kHeroTint);
}

#pragma once

#include <string>

#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/SkillModel.h"
#include "Classes/GameObject/BaseActionObject.h"

namespace engine {
class Sprite;
}

class DropObject;
class EnemyBase;
class HealthBarCompoment;
class HeroAI;

// What the four heroes share: their record and skills, the per-frame update, taking hits and damage,
// dying, healing, experience, picking up drops, the health bar and shadow, the main-hero marker and the
// exchange with the hero behaviour tree.
//
// Hooks: update() every frame of a running battle (nothing once dead); beAttack() when an enemy's blow or
// projectile touches the hero; animateFinish() when a movement ends (the end of the death movement hands
// the hero to the battle controller for removal); playAnimate() starts a skill's cooldown when its
// movement starts, whoever started it.
//
// Space: the position is the hero's feet in battle-layer points; the body box is 62 × 160 points on it.
// Lifetime: owns its record, skill copies and tree driver; health bar (on the armature) and shadow are
// child nodes.
class HeroBase : public BaseActionObject {
  public:
    static constexpr int kMarkerTag = 202;
    static constexpr float kBodyWidth = 62.0f;
    static constexpr float kBodyHeight = 160.0f;

    // A hero with no class of its own (skills do nothing); the battle makes the four hero classes.
    static HeroBase* create();
    ~HeroBase() override;

    // Copies the four skill records A..D (consecutive; e.g. SkillModelBLL::getHeroSkills). Called before
    // loadData, whose power figure counts them.
    void setSkills(const SkillModel* four);
    [[nodiscard]] SkillModel* getSkill(int index) {
        return index >= 0 && index < 4 ? &skills_[index] : nullptr;
    }

    virtual void loadData(const HeroModel* record);
    [[nodiscard]] virtual HeroModel* getHeroModel() { return &record_; }
    // Logs and shows the hit effect.
    virtual void beAttack(int value);
    virtual void addExp(int amount);
    virtual void skillA() {}
    virtual void skillB() {}
    virtual void skillC() {}
    virtual void skillD() {}
    // Slows the armature to a random speed below 0.5 and back to 1, each over a random time below 0.5 s.
    virtual void animateSpeed(float unused);
    virtual void setInitPosition(engine::Point position);
    virtual void getDropObject(DropObject* drop);
    // Applies the behaviour tree's output: velocity, facing and the queued events.
    virtual void updateAIOutData(BTNodeOutputData* output);
    // The damage of a blow by `attacker` (its record's attack) against this hero's defence, with a ±10 %
    // spread.
    virtual void subBlood(EnemyBase* attacker);
    virtual void setMainHero(bool isMain);
    [[nodiscard]] virtual bool getMainHero() const { return isMainHero_; }
    virtual void die();
    // Hands a hit volume of this hero to the battle controller.
    virtual void attackEvent(AttackObject* attack);
    // The hero's own hit volume; null here.
    virtual AttackObject* createAttackObject() { return nullptr; }

    void update(float dtSeconds) override;
    YvOBB* getOBB() override;
    void animateFinish(const std::string& name) override;
    void beAttack(AttackObject* attack) override;
    void setHpBarVisible(bool visible) override;
    void setShadowVisible(bool visible) override;
    std::string commonAttack() override { return "null"; }
    BTNodeInputData* readBevNodeInputData() override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    void playAnimate(const std::string& name) override;
    using BaseActionObject::updateAIOutData;

    // Heals by `amount`, never above the maximum.
    void addHp(int amount);
    // Current / maximum hit points × 100; 0 when negative or when the maximum is not positive.
    [[nodiscard]] float getHpPercent() const;
    // The red hit flash; the argument is not examined.
    void onShaderChange(GameEnum::EnemyEvent event) override;

    // The damage the formula gives before the spread (attack A against defence D; a negative D counts as 0).
    [[nodiscard]] static int baseDamage(int attack, int defence);

    [[nodiscard]] HealthBarCompoment* getHealthBar() const { return healthBar_; }
    [[nodiscard]] engine::Sprite* getShadow() const { return shadow_; }
    [[nodiscard]] HeroAI* getAI() const { return ai_; }

  protected:
    HeroBase();
    // True when the hero has an armature and `name` is a movement (not "null" or empty) it can play.

    SkillModel skills_[4]{};
    HeroAI* ai_;
    HealthBarCompoment* healthBar_ = nullptr;  // child of the armature
    HeroModel record_{};
    engine::Sprite* shadow_ = nullptr;  // child
    bool isMainHero_ = false;
};

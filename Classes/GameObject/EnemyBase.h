#pragma once

#include <string>

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameObject/BaseActionObject.h"

namespace engine {
class Sprite;
}

class EnemyAI;
class HealthBarCompoment;

// An enemy of the battle: the ordinary melee enemy and the base of the ranged, cannon and boss enemies. It
// keeps its record copy and action file, shows a health bar, a shadow, a quality marker and a block of its
// figures, strikes at the frame events of its attack movements, reels from hits (sound, screen shake, gold
// flash), takes damage by the defence formula and bursts apart when it dies. Its behaviour tree (EnemyAI)
// decides what it does from frame to frame.
//
// Hooks: update() every frame of a running battle (the tree; nothing more once dead, apart from the removal
// of an enemy that has no death movement to wait for); beAttack() when a hero's blow or projectile touches
// it; frameEvent() raises its blows; animateFinish() of the death movement hands it to the battle controller
// for removal.
//
// Space: the position is the enemy's feet in battle-layer points; the body box is 62 points wide and as tall
// as the health-bar offset's y. An enemy moves only through the position requests of its tree.
// Lifetime: owns its record copy and tree driver; the health bar (on the armature), shadow, marker and
// figure labels are child nodes.
class EnemyBase : public BaseActionObject {
  public:
    static constexpr int kBodyWidth = 62;

    static EnemyBase* create();
    ~EnemyBase() override;

    // Copies the record and sets the enemy up from it (action file, level, health bar, own play speed of
    // 1..2×, shadow, tree, own attack distance, marker, figures). Called once, right after construction.
    virtual void loadData(const EnemyModel* record);
    // The melee hit volume of a blow: (x, y, D, 100) facing right, (x − D, y, D, 100) facing left, D the
    // record's attack distance. Null only when allocation fails.
    virtual AttackObject* createAttackObject();
    // Sets the node's position and the output record's position request.
    virtual void puton(engine::Point position);
    // Damage of a blow of `attack` against the record's defence (±10 %): the number pops up unless the blow
    // kills, which dies.
    virtual void subBlood(int attack);
    // Current / maximum hit points × 100; 0 when negative or when the maximum is not positive.
    [[nodiscard]] virtual float getHpPercent() const;
    virtual void die();
    // Plays the knock-down movement without changing the body state.
    virtual void beAttackKnowAnimate();
    // Applies the behaviour tree's output: velocity, facing, the position request and the queued events.
    virtual void updateAIOutData(BTNodeOutputData* output);
    // The sign of a marked quality (1 purple, 2 red) on the shadow; none for other qualities.
    virtual void setQualityEffect();
    // Attack, hit points, experience and level at load time, in four labels above the health bar.
    virtual void showEnemyInfo();

    void update(float dtSeconds) override;
    YvOBB* getOBB() override;
    void animateFinish(const std::string& name) override;
    void beAttack(AttackObject* attack) override;
    void setHpBarVisible(bool visible) override;
    void setShadowVisible(bool visible) override;
    BTNodeInputData* readBevNodeInputData() override;
    void movementEvent(engine::Armature* armature, int type, const std::string& name) override;
    void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame) override;
    using BaseActionObject::updateAIOutData;

    // The gold hit flash; the argument is not examined.
    void onShaderChange(GameEnum::EnemyEvent event) override;

    [[nodiscard]] EnemyModel* getEnemyModel() { return &record_; }
    [[nodiscard]] const EnemyModel* getEnemyModel() const { return &record_; }
    [[nodiscard]] EnemyAI* getAI() const { return ai_; }
    [[nodiscard]] HealthBarCompoment* getHealthBar() const { return healthBar_; }
    [[nodiscard]] engine::Sprite* getShadow() const { return shadow_; }
    [[nodiscard]] engine::Point getHealthBarOffset() const { return healthBarOffset_; }
    // Index of the enemy's record in the game database (0..15): as set by its maker, else id − 1.
    [[nodiscard]] int getRecordIndex() const { return recordIndex_ >= 0 ? recordIndex_ : record_.id - 1; }
    void setRecordIndex(int index) { recordIndex_ = index; }
    // Debug name of the tree's running leaf, or "" between leaves.
    [[nodiscard]] const char* runningLeafName() const;

  protected:
    EnemyBase();
    // True when the enemy has an armature and `name` is a movement (not "null" or empty) it can play.
    // Plays "sound/enemy_<id>_<what>.mp3".
    void playSound(const char* what) const;

  private:
    // Hands the battle controller a blow of this enemy (hit-down or not).
    void strike(bool hitDown);
    // Scatters and blinks every bone of the armature.
    void burstApart();
    // Once only: the battle controller takes the enemy off the field.
    void leaveBattle();

    EnemyAI* ai_;  // owned
    engine::Point healthBarOffset_{};
    EnemyModel record_{};
    HealthBarCompoment* healthBar_ = nullptr;  // child of the armature (of the enemy without one)
    engine::Sprite* shadow_ = nullptr;         // child
    int recordIndex_ = -1;
    bool removeWhenUpdated_ = false;  // dead without a death movement: removed at the next update
    bool removed_ = false;
};

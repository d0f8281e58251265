#pragma once

#include <vector>

#include "Classes/GameBLL/IUIControl.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

class AttackObject;
class EnemyBase;
class GameLayer;
class GameUILayer;
class HeroBase;

// The battle controller: a process-wide singleton from the moment a level is entered until the player
// leaves it. Holds the heroes and the live enemies, resolves hit volumes against the other side, owns the
// camera effects (shake, slow motion) and the combo counter, and is the on-screen button state (its
// IUIControl base) that the main hero's behaviour tree reads.
//
// Lifetime: retains the heroes and enemies in its lists; the two layers belong to the battle scene.
class GameBLL : public engine::RefCounted, public IUIControl {
  public:
    static GameBLL* instance();
    // Deletes the controller if there is one.
    static void destory();
    // The controller if it exists, without creating it.
    [[nodiscard]] static GameBLL* existing();

    virtual void attackForHero(HeroBase* attacker, AttackObject* attack);
    virtual void attackForEnemy(AttackObject* attack);
    virtual void addHero(HeroBase* hero);
    virtual void removeHero(HeroBase* hero);
    virtual void addEnemy(EnemyBase* enemy);
    virtual void removeEnemy(EnemyBase* enemy);
    virtual void heroWillDie(HeroBase* hero);
    virtual void changeHero();
    // Screen shake of kind 1 (0.3 s, 5 × 5 points), 2 (0.5 s, 8 × 8) or 3 (0.5 s, 12 × 12); others nothing.
    virtual void shake(int kind);
    virtual void shake(float durationSeconds, float strengthX, float strengthY);
    // The scheduler's global time scale (0.4 slow motion, 1 normal).
    virtual void animateSpeed(float scale);
    virtual void resetComboCount();
    virtual void viewComboCount();
    // A gold pick-up: into the player's purse at once and into this battle's gold.
    virtual void addMoney(int gold);

    [[nodiscard]] HeroBase* getMainHero() const { return mainHero_; }
    void setMainHero(HeroBase* hero) { mainHero_ = hero; }
    [[nodiscard]] const std::vector<engine::Retained<HeroBase>>& getHeroes() const { return heroes_; }
    [[nodiscard]] const std::vector<engine::Retained<EnemyBase>>& getEnemies() const { return enemies_; }
    [[nodiscard]] GameLayer* getGameLayer() const { return gameLayer_; }
    void setGameLayer(GameLayer* layer) { gameLayer_ = layer; }
    [[nodiscard]] GameUILayer* getHudLayer() const { return hudLayer_; }
    void setHudLayer(GameUILayer* layer) { hudLayer_ = layer; }
    [[nodiscard]] std::vector<int>& getPickedWeaponIndices() { return pickedWeaponIndices_; }
    [[nodiscard]] int getBattleGold() const { return battleGold_; }
    [[nodiscard]] int getComboCount() const { return comboCount_; }
    // Shakes requested, by kind 1..4 (index 0 unused), counted for the viewer and tests.
    [[nodiscard]] int shakeRequests(int kind) const {
        return kind >= 1 && kind <= 4 ? shakeCounts_[kind] : 0;
    }

  protected:
    GameBLL() = default;
    ~GameBLL() override;

  private:
    GameUILayer* hudLayer_ = nullptr;  // owned by the scene
    GameLayer* gameLayer_ = nullptr;   // owned by the scene
    HeroBase* mainHero_ = nullptr;     // element 0 of heroes_ once a battle runs
    std::vector<engine::Retained<EnemyBase>> enemies_;
    std::vector<engine::Retained<HeroBase>> heroes_;
    std::vector<int> pickedWeaponIndices_;
    int battleExp_ = 0;
    int battleGold_ = 0;
    int battleDiamonds_ = 0;
    int comboCount_ = 0;
    int shakeCounts_[5] = {};
};

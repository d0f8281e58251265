#pragma once

#include <string>
#include <vector>

#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameBLL/LevelModel.h"
#include "Classes/GameBLL/StateMachine.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {
class Scene;
class TimedAction;
}  // namespace engine

class AttackObject;
class EnemyBase;
class GameLayer;
class GameUILayer;
class HeroBase;
class RewardEquipBLL;

// The battle controller: a process-wide singleton from the moment a level is entered until the player
// leaves it. Builds the battle scene, holds the heroes and the live enemies, drives the battle once per
// frame through its state machine, resolves hit volumes against the other side, reacts to deaths, pays the
// victory, owns the camera effects (shake, slow motion, zoom) and the combo counter, and is the on-screen
// button state (its IUIControl base) that the main hero's behaviour tree reads.
//
// Time: the per-frame update is a scheduler update at priority 0, so it runs in scaled time; the victory
// and defeat sequences are actions on the battle layer and are scaled too.
// Lifetime: retains the heroes and enemies in its lists, and the two layers of the battle scene until it is
// torn down (so teardown can stop their actions even when the scene has already gone).
// Deferred work (sequences, callbacks) looks the controller up through existing() and does nothing once it
// has been torn down.
class GameBLL : public engine::RefCounted, public IUIControl {
  public:
    // This battle's running account, for the arena's result line and dumps. Seconds are battle (scaled)
    // seconds; a wave runs from its release until nothing of it is alive.
    struct Tally {
        int blowsGiven = 0;    // hero blows that struck an enemy (one per enemy struck)
        int blowsTaken = 0;    // enemy blows that struck a hero
        long damageDealt = 0;  // health the enemies lost to the heroes' blows
        long damageTaken = 0;  // health the heroes lost to the enemies' blows
        int kills = 0;
        int victoryGold = 0;  // the gold the victory paid
        float seconds = 0.0f;
        std::vector<float> waveSeconds;  // one per finished wave, in order
    };

    static GameBLL* instance();
    // Stops every action of the battle and map layers, deletes the controller if there is one and puts the
    // time scale back to 1.
    static void destory();
    // The controller if it exists, without creating it.
    [[nodiscard]] static GameBLL* existing();

    // Builds the battle scene for `level` (copied): battle layer, the level logic's heroes, HUD. Returns the
    // scene (deferred release) or null when `level` is null.
    virtual engine::Scene* createGame(const LevelModel* level);
    [[nodiscard]] StateMachine<GameBLL>* getFSM() const { return fsm_; }
    [[nodiscard]] int getMaxMapWidth() const { return levelModel_.width; }
    [[nodiscard]] const LevelModel& getLevelModel() const { return levelModel_; }

    virtual void gameReady() {}
    // Into the running state, at normal speed.
    virtual void gameStart();
    // Opens the pause pop-up; it switches the battle to the pause state itself.
    virtual void gamePause();
    virtual void gameResue() {}
    // Pays the victory (once per battle; a hero trial pays nothing).
    virtual void gameWin();
    // Stops the battle (the ready state); the defeat pop-up joins it later.
    virtual void gameOver();
    virtual void gameRestart() {}
    // Fresh heroes at full strength where the old ones stood.
    virtual void heroRelive();
    virtual void changeHero();
    virtual void attackForHero(HeroBase* attacker, AttackObject* attack);
    virtual void attackForEnemy(AttackObject* attack);
    // The per-frame entry point (scaled seconds).
    virtual void update(float dtSeconds);
    // Puts every hero back inside the open map (x 60 .. the battle layer's open width), whatever moved him:
    // a step, an attack's or a skill's push, a knock-back. The running battle calls it after the actors'
    // updates and before the camera follows; update calls it once more after the state's turn.
    void keepHeroesOnOpenMap();
    // The wave-spawn check: every half second while nothing is alive (no enemy on the map and none still
    // arriving), asks the level script for the groups the main hero's position releases and brings their
    // entries in 0..1 s apart.
    virtual void updateLevelCollision(float dtSeconds);
    // The bullets: forwards to the bullet store.
    virtual void updateBullets(float dtSeconds);
    // The drop store's pick-up of drops the main hero touches.
    virtual void updateRewards(float dtSeconds);
    virtual void addHero(HeroBase* hero);
    virtual void removeHero(HeroBase* hero);
    // Releases one enemy entry "{{id,level},{count,mode}}": its enemies arrive 0..1 s apart, and the map
    // opens up to the right edge of `groupArea`.
    virtual void addEnemyConfig(const std::string& config, engine::Rect groupArea);
    // Spawns one enemy of entry (id, level, count, mode) beside the main hero's view: mode 1 inside the
    // screen with an entrance effect and a shake, 2 just off the left edge, 3 just off the right edge,
    // others inside the screen. An id that makes no enemy is logged and skipped; either way the spawn no
    // longer counts as arriving.
    virtual void readyAddEnemy(engine::Rect entry);
    virtual void addEnemy(EnemyBase* enemy);
    virtual void removeEnemy(EnemyBase* enemy);
    virtual void enemyWillDie(EnemyBase* enemy);
    virtual void heroWillDie(HeroBase* hero);
    // Screen shake of kind 1 (0.3 s, 5 × 5 points), 2 (0.5 s, 8 × 8) or 3 (0.5 s, 12 × 12); others nothing.
    virtual void shake(int kind);
    virtual void shake(float durationSeconds, float strengthX, float strengthY);
    // The scheduler's global time scale (0.4 slow motion, 1 normal).
    virtual void animateSpeed(float scale);
    // Zooms the map layer to `scale` over `seconds` (scaled time) around `mapPoint`.
    virtual void animateScale(engine::Point mapPoint, float scale, float seconds);
    virtual void resetComboCount();
    virtual void viewComboCount();
    // A gold pick-up: into the player's purse at once and into this battle's gold.
    virtual void addMoney(int gold);
    // Centres the view on the main hero.
    virtual void setViewScreeCenter();

    [[nodiscard]] HeroBase* getMainHero() const { return mainHero_; }
    void setMainHero(HeroBase* hero) { mainHero_ = hero; }
    [[nodiscard]] const std::vector<engine::Retained<HeroBase>>& getHeroes() const { return heroes_; }
    [[nodiscard]] const std::vector<engine::Retained<EnemyBase>>& getEnemies() const { return enemies_; }
    [[nodiscard]] GameLayer* getGameLayer() const { return gameLayer_; }
    // The controller keeps the layers alive until teardown, so teardown can stop their actions.
    void setGameLayer(GameLayer* layer);
    [[nodiscard]] GameUILayer* getHudLayer() const { return hudLayer_; }
    void setHudLayer(GameUILayer* layer);
    [[nodiscard]] std::vector<int>& getPickedWeaponIndices() { return pickedWeaponIndices_; }
    // The drop store of this battle: what killed enemies leave on the ground. Never null.
    [[nodiscard]] RewardEquipBLL* getRewards() const { return rewards_; }
    [[nodiscard]] int getBattleGold() const { return battleGold_; }
    [[nodiscard]] int getBattleExp() const { return battleExp_; }
    [[nodiscard]] int getBattleDiamonds() const { return battleDiamonds_; }
    [[nodiscard]] int getComboCount() const { return comboCount_; }
    // Enemies released but not yet on the map; they count as alive.
    [[nodiscard]] int getArrivingEnemies() const { return arrivingEnemies_; }
    // Shakes requested, by kind 1..4 (index 0 unused), counted for the viewer and tests.
    [[nodiscard]] int shakeRequests(int kind) const {
        return kind >= 1 && kind <= 4 ? shakeCounts_[kind] : 0;
    }
    [[nodiscard]] const Tally& getTally() const { return tally_; }
    // A projectile's hit, counted like a blow: on a hero (taken) or on an enemy (given), with the health
    // lost.
    void countProjectileHit(bool onHero, long healthLost) {
        (onHero ? tally_.blowsTaken : tally_.blowsGiven) += 1;
        (onHero ? tally_.damageTaken : tally_.damageDealt) += healthLost > 0 ? healthLost : 0;
    }
    // Whether this battle has been lost (gameOver ran).
    [[nodiscard]] bool isDefeated() const { return defeated_; }
    // Whether this battle's victory has been paid.
    [[nodiscard]] bool isVictoryPaid() const { return victoryPaid_; }
    // The running state's copies of the two lists for one frame's updates, in buffers kept from frame to
    // frame; releaseUpdateCopies() lets go of the actors (keeping the buffers' room).
    [[nodiscard]] const std::vector<engine::Retained<HeroBase>>& copyHeroesForUpdate();
    [[nodiscard]] const std::vector<engine::Retained<EnemyBase>>& copyEnemiesForUpdate();
    void releaseUpdateCopies();
    // Name of the current state ("ready", "run", "pause", "finish", "global" or "none"), for dumps.
    [[nodiscard]] const char* stateName() const;

  protected:
    GameBLL();
    ~GameBLL() override;

    // A hero of record index `index` at (128, 128), loaded from the player's database, or null: 0..3 are the
    // four hero classes (each fills its own skills), 4 the class-less hero.
    virtual HeroBase* makeHero(int index);

  private:
    // createGame's step 3 (also the revive): the level logic's heroes, the first one the main hero.
    void addLevelHeroes();
    // Makes `hero` (in the list) the main hero: marker, HUD, camera.
    void promoteMainHero(HeroBase* hero);
    // Runs `steps` as one sequence on the battle layer.
    void runOnBattleLayer(const std::vector<engine::TimedAction*>& steps);
    // Nothing is alive any more: the level-cleared sequence when no group is pending, otherwise the map
    // opens to the next group's area (with the walk-on hint when that widens it).
    void wavesEmptied();

    GameUILayer* hudLayer_ = nullptr;  // in the scene; retained
    GameLayer* gameLayer_ = nullptr;   // in the scene; retained
    HeroBase* mainHero_ = nullptr;     // element 0 of heroes_ once a battle runs
    std::vector<engine::Retained<EnemyBase>> enemies_;
    std::vector<engine::Retained<HeroBase>> heroes_;
    std::vector<engine::Retained<EnemyBase>> enemiesForUpdate_;
    std::vector<engine::Retained<HeroBase>> heroesForUpdate_;
    std::vector<int> pickedWeaponIndices_;
    int battleExp_ = 0;
    int battleGold_ = 0;
    int battleDiamonds_ = 0;
    int comboCount_ = 0;
    int arrivingEnemies_ = 0;  // released spawns not yet made
    float spawnTimer_ = 0.0f;
    StateMachine<GameBLL>* fsm_ = nullptr;  // owned
    RewardEquipBLL* rewards_ = nullptr;     // owned (one reference)
    LevelModel levelModel_{};               // this battle's copy of the level record
    int updateId_ = 0;                      // the scheduler's id of the per-frame update
    int shakeCounts_[5] = {};
    bool victoryPaid_ = false;
    bool defeated_ = false;
    Tally tally_;
    float waveStartedAt_ = -1.0f;  // battle second of the running wave's release; -1 between waves
};

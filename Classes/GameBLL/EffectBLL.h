#pragma once

#include <set>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Armature;
class Node;
}  // namespace engine

class AttackObject;
class EnemyBase;
class HeroBase;

// The short effect animations of a battle. Every effect is an armature of the shared effect file that
// plays one movement and (unless told otherwise) removes itself when the movement ends or loops.
//
// An effect whose movement the effect file lacks is not shown: it would never end, so it would never leave.
//
// Lifetime: a process-wide singleton holding only the names of missing movements already logged. Each effect
// is a child of its owner, which therefore outlives it; an owner that leaves the scene takes its effects with
// it.
class EffectBLL {
  public:
    static constexpr const char* kArmatureFile = "guge/kelm_effect_1.csb";
    static constexpr const char* kArmatureName = "kelm_effect_1";

    static EffectBLL* getInstance();
    static void destroyInstance();

    // Hit spark of the striking hero's record on a struck enemy, at (0, 50).
    void addEnemyEffect(EnemyBase* enemy, AttackObject* attack);
    // Two sparks on a struck hero: "effect_1" at (0, 50) and "effect_3" at (0, 60).
    void addHeroEffect(HeroBase* hero);
    // Level-up flash "effect_11" on the hero.
    void addHeroEffectUp(HeroBase* hero);
    // Walk-on hint "effect_10" on the HUD.
    void addShowGo(engine::Node* hud);
    // Defeat effect "effect_12" at the screen centre of `layer`.
    void addDieEffect(engine::Node* layer);
    // Effect `movement` on `parent` at `position`, z-order 10000000; it stays when autoRemove is false.
    engine::Armature* addEffect(engine::Node* parent, const std::string& movement, engine::Point position,
                                bool autoRemove);

  private:
    EffectBLL() = default;
    // The common steps; null when the effect armature cannot be made or has no movement `movement` (logged
    // once per name).
    engine::Armature* makeEffect(engine::Node* owner, const std::string& movement, bool autoRemove);
    static void sparkle(engine::Armature* effect, bool blend);

    std::set<std::string> reportedMissing_;  // movements already logged as missing from the effect file
};

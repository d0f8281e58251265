// Each moment of a battle that shows an effect shows it: the right movement of the shared effect armature,
// on the right parent, at the right place.
#include <functional>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/DropGold.h"
#include "Classes/GameObject/EnemyCannon.h"

namespace {

using engine::Point;

// Causes a series of battle moments, each in its own battle, and checks the effect armatures that
// appear. A case's `act` makes the moment happen and returns the parent, movement and position to
// look for; the loop then searches the direct children of that parent. No frame runs between the
// act and the search, so a new effect is still on its first movement and in its starting place.
class BattleEffectsTest : public BattleWorld {
  protected:
    // One effect that must show. `at` is compared with the armature's own position, so it is in
    // the parent's coordinates: {0, 50} on an enemy is 50 above that enemy's origin.
    struct Expected {
        engine::Node* parent;
        std::string movement;
        Point at;
    };

    // The effect armatures on `parent` playing `movement`.
    static std::vector<engine::Armature*> effects(const engine::Node* parent, const std::string& movement) {
        std::vector<engine::Armature*> found;
        for (engine::Node* child : parent->children()) {
            auto* armature = dynamic_cast<engine::Armature*>(child);
            // The armature name is checked as well as the movement, so another armature that
            // happens to play a movement of the same name isn't counted.
            if (armature && armature->armatureName() == EffectBLL::kArmatureName &&
                armature->animation().currentMovementName() == movement)
                found.push_back(armature);
        }
        return found;
    }

    static AttackObject* blowFrom(GameBaseObject* attacker) {
        // The blow is never added to the scene; it only carries the attacker and the damage into
        // beAttack.
        AttackObject* blow = AttackObject::create();
        blow->setAttackObject(attacker);
        blow->setAttack(10);
        return blow;
    }
};

TEST_F(BattleEffectsTest, EveryEffectMomentOfABattleShowsItsEffect) {
    const engine::Size screen = engine::SceneRunner::instance().visibleSize();
    struct Case {
        const char* moment;
        // Kept as a function because heroes, layers and enemies exist only once the loop has
        // started the case's battle.
        std::function<std::vector<Expected>()> act;  // makes the moment happen; says what must show
    };
    const Case cases[] = {
        {"a hero's blow lands on an enemy",
         [&] {
             EnemyBase* enemy = addEnemy(700.0f);
             enemy->beAttack(blowFrom(hero(0)));
             // The movement comes from the hero's record, so a hero with another hit effect would
             // still be checked correctly.
             return std::vector<Expected>{{enemy, hero(0)->getHeroModel()->hitEffectMovement, {0.0f, 50.0f}}};
         }},
        {"an enemy's blow lands on a hero",
         [&] {
             EnemyBase* enemy = addEnemy(700.0f);
             hero(0)->beAttack(blowFrom(enemy));
             // A hit on a hero shows two effects at different heights, and the loop checks both.
             return std::vector<Expected>{{hero(0), "effect_1", {0.0f, 50.0f}},
                                          {hero(0), "effect_3", {0.0f, 60.0f}}};
         }},
        {"a hero gains a level",
         [&] {
             const int level = hero(0)->getHeroModel()->level;
             hero(0)->addExp(1000000);
             // The experience may be enough for several levels at once, but the loop still wants
             // exactly one effect_11.
             EXPECT_GT(hero(0)->getHeroModel()->level, level);
             return std::vector<Expected>{{hero(0), "effect_11", {0.0f, 0.0f}}};
         }},
        {"a hero picks up a coin",
         [&] {
             DropGold* coin = DropGold::create();
             hero(0)->getDropObject(coin);
             return std::vector<Expected>{{hero(0), "effect_4", {0.0f, 0.0f}}};
         }},
        {"an enemy dies",
         [&] {
             EnemyBase* enemy = addEnemy(700.0f);
             enemy->die();
             return std::vector<Expected>{{enemy, "effect_22", {0.0f, 0.0f}}};
         }},
        {"an enemy enters inside the screen with its entrance",
         [&] {
             GameBLL::instance()->readyAddEnemy({0.0f, 1.0f, 1.0f, 1.0f});  // enemy 0, level 1, one, mode 1
             // The newcomer is taken from the end of the enemy list, and its actual position says
             // where the effect belongs.
             const EnemyBase* entered = GameBLL::instance()->getEnemies().back().get();
             return std::vector<Expected>{{map(), "effect_14", entered->position()}};
         }},
        {"the last enemy of a group goes and the map opens further",
         [&] {
             EnemyBase* enemy = addEnemy(700.0f);
             EXPECT_LT(layer()->getMapMoveWidth(), 1340.0f) << "the first group lies beyond the open map";
             GameBLL::instance()->removeEnemy(enemy);
             // Measured from the far edges of the screen: at 1000 by 600 the effect would stand at
             // (900, 425).
             return std::vector<Expected>{
                 {hud(), "effect_10", {screen.width - 100.0f, screen.height - 175.0f}}};
         }},
        {"the last hero is dying",
         [&] {
             GameBLL::instance()->heroWillDie(hero(0));
             return std::vector<Expected>{
                 {layer(), "effect_12", {screen.width * 0.5f, screen.height * 0.5f}}};
         }},
        {"a cannon's shell explodes",
         [&] {
             auto* cannon = dynamic_cast<EnemyCannon*>(GameObjectFactory::getEnemy(11, 1));
             // An ASSERT can't be used here, as it returns nothing from a function that must
             // return a vector; the empty list below ends the case instead.
             EXPECT_NE(cannon, nullptr) << "enemy record 11 is the cannon";
             if (!cannon)
                 return std::vector<Expected>{};
             cannon->puton({1000.0f, 128.0f});
             GameBLL::instance()->addEnemy(cannon);
             // The shell bursts at height 140 but its effect is expected at 125, 15 lower, with
             // the horizontal position unchanged.
             cannon->bulletExplode({700.0f, 140.0f});
             return std::vector<Expected>{
                 {map(), cannon->getEnemyModel()->explosionEffect, {700.0f, 125.0f}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        startBattle(0, {0});
        for (const Expected& e : c.act()) {
            SCOPED_TRACE(e.movement);
            const std::vector<engine::Armature*> shown = effects(e.parent, e.movement);
            // Exactly one: none means the effect is missing, two that it was started twice. It
            // also guards the indexing below.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_FLOAT_EQ(shown[0]->position().x, e.at.x);
            EXPECT_FLOAT_EQ(shown[0]->position().y, e.at.y);
        }
        GameBLL::destory();
    }
}

}  // namespace

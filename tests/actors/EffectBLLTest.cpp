// Battle effects over a small effect file of our own: which movements exist and which loop is up to the
// fixture, so the removal rules are seen apart from the art.
#include <cstring>
#include <string>

#include "ActorWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "engine/armature/Armature.h"

namespace {

// One bone, no pictures. "effect_1" and "effect_16" play once, "effect_9" loops; "effect_3" and
// "effect_10" are missing.
constexpr const char* kEffectFile = R"({
  "format": "quarrion-armature", "version": 1, "sheets": [],
  "armatures": [{
    "name": "kelm_effect_1",
    "bones": [{"name": "layer"}],
    "movements": [
      {"name": "effect_1", "duration": 12,
       "tracks": [{"bone": "layer", "keyframes": [{"frame": 0}, {"frame": 12, "y": 5}]}]},
      {"name": "effect_16", "duration": 12,
       "tracks": [{"bone": "layer", "keyframes": [{"frame": 0}, {"frame": 12, "x": 5}]}]},
      {"name": "effect_9", "duration": 12, "loop": true,
       "tracks": [{"bone": "layer", "keyframes": [{"frame": 0}, {"frame": 12, "rotation": 90}]}]}
    ]
  }]
})";

constexpr int kPassFrames = 12;  // one pass of every fixture movement, at 60 frames a second

class EffectBLLTest : public ActorWorld {
  protected:
    void SetUp() override {
        ActorWorld::SetUp();
        ASSERT_TRUE(
            engine::ArmatureDataRegistry::instance().addFileText(EffectBLL::kArmatureFile, kEffectFile));
        owner_ = engine::Node::create();
        scene_->addChild(owner_);
    }

    // Effect armatures among the children of `node`.
    static int effectsOn(const engine::Node* node) {
        int count = 0;
        for (const engine::Node* child : node->children()) {
            const auto* armature = dynamic_cast<const engine::Armature*>(child);
            count += armature && armature->armatureName() == EffectBLL::kArmatureName ? 1 : 0;
        }
        return count;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    [[nodiscard]] int logLinesWith(const std::string& part) const {
        int count = 0;
        for (const auto& line : logLines_)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    engine::Node* owner_ = nullptr;
};

TEST_F(EffectBLLTest, AnEffectLeavesAfterItsFirstPassUnlessToldToStayAndAMissingOneIsNeverAdded) {
    struct Case {
        const char* movement;
        bool autoRemove;
        bool shown;      // added to the owner at all
        bool afterPass;  // still there a few frames after the end of the first pass
    };
    const Case cases[] = {
        {"effect_1", true, true, false},    // plays once and goes
        {"effect_9", true, true, false},    // loops in the file: goes at the end of its first loop
        {"effect_1", false, true, true},    // stays with its owner
        {"effect_9", false, true, true},    // stays, looping
        {"effect_77", true, false, false},  // no such movement: it could never end, so it is not added
        {"effect_77", false, false, false}, {"", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + (c.autoRemove ? " removing itself" : " staying"));
        engine::Armature* effect =
            EffectBLL::getInstance()->addEffect(owner_, c.movement, {3.0f, 4.0f}, c.autoRemove);
        EXPECT_EQ(effect != nullptr, c.shown);
        EXPECT_EQ(effectsOn(owner_), c.shown ? 1 : 0);
        if (effect) {
            EXPECT_EQ(effect->parent(), owner_);
            EXPECT_EQ(effect->zOrder(), 10000000);
            EXPECT_EQ(effect->animation().currentMovementName(), c.movement);
        }
        frames(kPassFrames / 2);
        EXPECT_EQ(effectsOn(owner_), c.shown ? 1 : 0) << "half way through the first pass";
        frames(kPassFrames / 2 + 3);
        EXPECT_EQ(effectsOn(owner_), c.afterPass ? 1 : 0) << "just after the first pass";
        frames(4 * kPassFrames);
        EXPECT_EQ(effectsOn(owner_), c.afterPass ? 1 : 0) << "four passes later";
        owner_->removeAllChildren(true);
    }
    // The missing movement is reported once, not at every effect that asks for it.
    EXPECT_EQ(logLinesWith("no movement \"effect_77\""), 1);
    EXPECT_EQ(logLinesWith("no movement \"\""), 1);
}

TEST_F(EffectBLLTest, HitSparksShowOnlyTheMovementsTheFileHas) {
    HeroBase* hero = makeHero(0);  // hit effect "effect_16"
    ASSERT_STREQ(hero->getHeroModel()->hitEffectMovement, "effect_16");
    EnemyBase* enemy = makeEnemy(0, 1, {600.0f, 128.0f});
    AttackObject* blow = AttackObject::create();
    blow->setAttackObject(hero);
    EffectBLL* effects = EffectBLL::getInstance();

    effects->addEnemyEffect(enemy, blow);
    effects->addEnemyEffect(enemy, blow);
    EXPECT_EQ(effectsOn(enemy), 2) << "two quick hits, two sparks";
    std::strcpy(hero->getHeroModel()->hitEffectMovement, "effect_99");
    effects->addEnemyEffect(enemy, blow);
    EXPECT_EQ(effectsOn(enemy), 2) << "a hero whose spark the file lacks adds none";

    effects->addHeroEffect(hero);
    EXPECT_EQ(effectsOn(hero), 1) << "\"effect_1\" is shown without the missing \"effect_3\"";
    effects->addShowGo(owner_);
    EXPECT_EQ(effectsOn(owner_), 0) << "no walk-on hint without \"effect_10\"";

    frames(kPassFrames + 3);
    EXPECT_EQ(effectsOn(enemy), 0);
    EXPECT_EQ(effectsOn(hero), 0);
    EXPECT_EQ(logLinesWith("no movement \"effect_99\""), 1);
    EXPECT_EQ(logLinesWith("no movement \"effect_3\""), 1);
    EXPECT_EQ(logLinesWith("no movement \"effect_10\""), 1);
}

}  // namespace

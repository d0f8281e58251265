#include "Classes/GameBLL/EffectBLL.h"

#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "YvLib/YvTools.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"

namespace {
EffectBLL* gEffects = nullptr;
}  // namespace

EffectBLL* EffectBLL::getInstance() {
    if (!gEffects)
        gEffects = new EffectBLL();
    return gEffects;
}

void EffectBLL::destroyInstance() {
    delete gEffects;
    gEffects = nullptr;
}

engine::Armature* EffectBLL::makeEffect(engine::Node* owner, const std::string& movement, bool autoRemove) {
    if (!owner)
        return nullptr;
    engine::ArmatureDataRegistry::instance().addFile(kArmatureFile);
    engine::Armature* effect = engine::Armature::create(kArmatureName);
    if (!effect)
        return nullptr;
    // An effect leaves only when its movement ends: one that cannot play would stay on its owner for good.
    // It is not added (the armature goes with the frame's release pool).
    if (effect->data().movementIndex(movement) < 0) {
        if (reportedMissing_.insert(movement).second)
            ENGINE_LOG_WARN("effect",
                            "the effect armature \"%s\" has no movement \"%s\"; the effect is not shown",
                            kArmatureName, movement.c_str());
        return nullptr;
    }
    // Every effect is a child of its owner, so the owner already outlives it. Holding the owner as the
    // effect's user object as well would make a cycle that nothing breaks when the scene ends before the
    // movement does (the effect would keep its owner, and the owner the effect, for ever).
    if (autoRemove) {
        // A movement that loops in the file ends its first pass with a loop event instead of a complete
        // one: the effect goes then too.
        effect->animation().setMovementCallback([](engine::Armature* armature, int type, const std::string&) {
            if (type == engine::ArmatureAnimation::kComplete ||
                type == engine::ArmatureAnimation::kLoopComplete)
                armature->removeFromParent(true);
        });
    }
    effect->animation().setFrameCallback([](engine::Bone*, const std::string&, int, int) {});
    return effect;
}

void EffectBLL::sparkle(engine::Armature* effect, bool blend) {
    effect->setRotation(YvTools::getRandFloat(0.0f, 360.0f));
    if (!blend)
        return;
    effect->setScale(1.0f + YvTools::getRandFloat(0.0f, 1.0f) * 1.5f);
    const engine::BlendFunc add{engine::BlendFactor::DestinationAlpha, engine::BlendFactor::One};
    for (engine::Bone* bone : effect->bones())
        for (engine::Skin* skin : bone->skins())
            skin->setBlendFunc(add);
}

void EffectBLL::addEnemyEffect(EnemyBase* enemy, AttackObject* attack) {
    auto* hero = attack ? dynamic_cast<HeroBase*>(attack->getAttackObject()) : nullptr;
    if (!enemy || !hero)
        return;
    const std::string movement = hero->getHeroModel()->hitEffectMovement;
    engine::Armature* effect = makeEffect(enemy, movement, true);
    if (!effect)
        return;
    sparkle(effect, true);
    effect->setPosition(0.0f, 50.0f);
    enemy->addChild(effect);
    effect->animation().play(movement, -1, -1);
}

void EffectBLL::addHeroEffect(HeroBase* hero) {
    if (!hero)
        return;
    if (engine::Armature* first = makeEffect(hero, "effect_1", true)) {
        sparkle(first, true);
        first->setPosition(0.0f, 50.0f);
        hero->addChild(first);
        first->animation().play("effect_1", -1, -1);
    }
    if (engine::Armature* second = makeEffect(hero, "effect_3", true)) {
        sparkle(second, false);
        second->setPosition(0.0f, 60.0f);
        hero->addChild(second);
        second->animation().play("effect_3", -1, -1);
    }
}

void EffectBLL::addHeroEffectUp(HeroBase* hero) {
    if (engine::Armature* effect = makeEffect(hero, "effect_11", true)) {
        hero->addChild(effect);
        effect->animation().play("effect_11", -1, -1);
    }
}

void EffectBLL::addShowGo(engine::Node* hud) {
    if (engine::Armature* effect = makeEffect(hud, "effect_10", true)) {
        const engine::Size screen = engine::SceneRunner::instance().visibleSize();
        effect->setPosition(screen.width - 100.0f, screen.height - 175.0f);
        hud->addChild(effect);
        effect->animation().play("effect_10", -1, -1);
    }
}

void EffectBLL::addDieEffect(engine::Node* layer) {
    if (engine::Armature* effect = makeEffect(layer, "effect_12", true)) {
        const engine::Size screen = engine::SceneRunner::instance().visibleSize();
        effect->setPosition(screen.width * 0.5f, screen.height * 0.5f);
        layer->addChild(effect);
        effect->animation().play("effect_12", -1, -1);
    }
}

engine::Armature* EffectBLL::addEffect(engine::Node* parent, const std::string& movement,
                                       engine::Point position, bool autoRemove) {
    engine::Armature* effect = makeEffect(parent, movement, autoRemove);
    if (!effect)
        return nullptr;
    effect->setPosition(position);
    parent->addChild(effect, 10000000);
    effect->animation().play(movement, -1, -1);
    return effect;
}

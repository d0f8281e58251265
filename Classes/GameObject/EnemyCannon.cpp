/*
 * Fires a cannon's shell and sets off its explosion. createAttackObject takes the projectile and
 * its end points from EnemyShot, bends the flight between them and runs it as an action sequence
 * on the shell. When the shell lands, the sequence calls bulletExplode, which gives the battle
 * controller the actual blow, so the firing call itself returns null.
 */
#include "Classes/GameObject/EnemyCannon.h"

#include <new>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BulletObject.h"
#include "Classes/GameObject/EnemyBow.h"
#include "Classes/UI/GameLayer.h"
#include "YvLib/YvTools.h"
#include "engine/actions/BezierMove.h"
#include "engine/actions/Callback.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Visibility.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace {

constexpr float kFireDistanceSpread = 80.0f;
constexpr float kCurveLift = 300.0f;
constexpr float kEffectDrop = 15.0f;

}  // namespace

EnemyCannon* EnemyCannon::create() {
    return engine::finishCreate(new (std::nothrow) EnemyCannon());
}

BTNodeInputData* EnemyCannon::readBevNodeInputData() {
    BTNodeInputData* input = EnemyBase::readBevNodeInputData();
    // With attack distance 300 the value falls between 220 and 300; a draw of 0.5 gives 260. The
    // base fills the input first, because the result is written into that same object.
    input->fireDistance = static_cast<int>(static_cast<float>(input->attackDistance) -
                                           YvTools::getRandFloat(0.0f, 1.0f) * kFireDistanceSpread);
    return input;
}

void EnemyCannon::loadData(const EnemyModel* record) {
    EnemyBase::loadData(record);
}

AttackObject* EnemyCannon::createAttackObject() {
    GameLayer* layer = GameBLL::instance()->getGameLayer();
    // Checked before the shell is made, so no projectile is built without a layer to hold it.
    if (!layer) {
        ENGINE_LOG_WARN("actor", "cannon %d: no battle layer to fire into", getEnemyModel()->id);
        return nullptr;
    }
    BulletObject* shell = EnemyShot::make(*this);
    if (!shell)
        return nullptr;
    const engine::Point from = EnemyShot::start(*this);
    const engine::Point to = EnemyShot::end(*this);
    // The control points stand 30 and 75 percent of the way along, each lifted 300 above its own
    // end. From (0, 0) to (400, 0) they are (120, 300) and (300, 300), and the shell peaks at
    // height 225, since a curve does not reach its control points.
    const engine::Point control1{from.x + 0.3f * (to.x - from.x), from.y + kCurveLift};
    const engine::Point control2{from.x + 0.75f * (to.x - from.x), to.y + kCurveLift};
    shell->setIsCollision(false);  // only the explosion hurts
    layer->addGameObject(shell);
    BulletBLL::getInstance()->addShell(shell);

    // The landing point is fixed now, and the shell holds its cannon until the explosion.
    engine::Retained<EnemyCannon> cannon(this);
    // The order matters: the shell arrives, is hidden, explodes and leaves the manager, and only
    // then is removed from the layer.
    auto* flight = engine::Sequence::create(
        {engine::BezierMove::createTo(kFlightSeconds, control1, control2, to),
         engine::Visibility::createHide(), engine::Callback::createWithNode([cannon, to](engine::Node* node) {
             auto* landed = dynamic_cast<BulletObject*>(node);
             cannon->bulletExplode(to);
             if (landed) {
                 landed->retain();  // the manager lets go now; RemoveSelf takes it off the layer next
                 landed->releaseLater();
                 BulletBLL::getInstance()->removeShell(landed);
             }
         }),
         engine::RemoveSelf::create()});
    if (flight)
        shell->runAction(flight);
    EnemyShot::spin(*this, shell);
    return nullptr;
}

void EnemyCannon::bulletExplode(engine::Point at) {
    // A shell still falling after its battle ended explodes harmlessly (and makes no new battle).
    GameBLL* battle = GameBLL::existing();
    if (!battle)
        return;
    if (AttackObject* blast = AttackObject::create()) {
        blast->setAttackObject(this);
        blast->setIsHitDown(false);
        blast->setAttack(0);  // a hero's damage comes from the attacker's record
        // A landing at x 600 gives a volume from 550 to 650, centred on the landing point in x but
        // starting at its y.
        blast->setAttRange({at.x - kBlastHalfWidth, at.y, 2.0f * kBlastHalfWidth, 100.0f});
        battle->attackForEnemy(blast);
    }
    // The blow is already delivered, so a missing layer, map layer or effect name costs only the
    // picture.
    GameLayer* layer = battle->getGameLayer();
    if (layer && layer->getMapLayer() && getEnemyModel()->explosionEffect[0] != '\0')
        EffectBLL::getInstance()->addEffect(layer->getMapLayer(), getEnemyModel()->explosionEffect,
                                            at - engine::Point{0.0f, kEffectDrop}, true);
}

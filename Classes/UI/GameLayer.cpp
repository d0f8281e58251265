#include "Classes/UI/GameLayer.h"

#include <new>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "YvLib/YvShakeAction.h"
#include "engine/actions/Move.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"

GameLayer* GameLayer::create() {
    auto* layer = new (std::nothrow) GameLayer();
    if (layer)
        layer->releaseLater();
    return layer;
}

void GameLayer::setMapLayer(engine::Node* mapLayer) {
    if (mapLayer_ == mapLayer)
        return;
    if (mapLayer_)
        mapLayer_->removeFromParent();
    mapLayer_ = mapLayer;
    if (mapLayer_)
        addChild(mapLayer_);
}

void GameLayer::loadData(LevelModel* level) {
    // Building the map from the level record waits for the level script (LevelBLL::getLevelLayer).
    levelModel_ = level;
    screenSize_ = engine::SceneRunner::instance().visibleSize();
    mapMoveWidth_ = screenSize_.width;
}

void GameLayer::addGameObject(engine::Node* object) {
    if (!object)
        return;
    if (!mapLayer_) {
        ENGINE_LOG_WARN("battle", "GameLayer::addGameObject: no map layer yet; '%s' not added",
                        object->name().c_str());
        return;
    }
    mapLayer_->addChild(object, object->zOrder() + 10);
}

void GameLayer::removeGameObject(engine::Node* object) {
    if (object && mapLayer_ && object->parent() == mapLayer_)
        mapLayer_->removeChild(object, true);
}

void GameLayer::scroolViewScree() {
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    if (!hero || !mapLayer_)
        return;
    const float screenX = hero->position().x + mapLayer_->position().x;
    const engine::Point velocity = hero->getVelocity();
    if ((screenX > 550.0f && velocity.x > 0.0f) || (screenX < 450.0f && velocity.x < 0.0f))
        setMapPostion({-velocity.x, 0.0f});
}

void GameLayer::setViewScreeCenter(engine::Point mapPoint) {
    if (!mapLayer_)
        return;
    float x = screenSize_.width * 0.5f - mapPoint.x;
    if (x > 0.0f)
        x = 0.0f;
    if (x < screenSize_.width - mapMoveWidth_)
        x = screenSize_.width - mapMoveWidth_;
    mapLayer_->runAction(engine::Move::createTo(0.2f, {x, 0.0f}));
}

void GameLayer::setMapPostion(engine::Point offset) {
    if (!mapLayer_)
        return;
    const engine::Point next = mapLayer_->position() + offset;
    if (next.x <= 0.0f && next.x >= screenSize_.width - mapMoveWidth_)
        mapLayer_->setPosition(next);
}

engine::Rect GameLayer::getMapRect() const {
    return mapLayer_ ? mapLayer_->boundingBox() : engine::Rect{};
}

void GameLayer::shake(float durationSeconds, float strengthX, float strengthY) {
    if (actionByTag(kShakeTag))
        return;
    YvShakeAction* action = YvShakeAction::createWithStrength(durationSeconds, strengthX, strengthY);
    if (!action)
        return;
    action->setTag(kShakeTag);
    runAction(action);
}

// The floating numbers wait for the "beattackLayer.csb" layout and the bitmap-font labels.
void GameLayer::subCurrHp(engine::Point /*position*/, int, long /*damage*/, int) {}
void GameLayer::addHpNumber(engine::Point /*position*/, int /*amount*/) {}
void GameLayer::addCoinTips(engine::Point /*position*/, int /*spread*/, int /*amount*/, int /*zOrder*/) {}
// Waits for the drops' clone.
void GameLayer::addEquiptips(engine::Point /*position*/, DropObject* /*drop*/) {}

/*
 * Runs the scrolling view of a battle and the short-lived texts over it. loadData takes the screen
 * size, the level width and a painted map from the level script, and that map layer then carries
 * the battle objects, numbers and tips. Its x is the camera: scroolViewScree works out a step from
 * the main hero's place on the screen, and setMapPostion applies it between leftmostMapX() and 0.
 * The add and view methods do nothing until a map layer is set, while shake moves this layer
 * itself. Numbers and tips remove themselves when their animation ends.
 */
#include "Classes/UI/GameLayer.h"

#include <algorithm>
#include <new>
#include <string>

#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/UI/MapLayer.h"
#include "YvLib/YvStringHelper.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Parallel.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Timeline.h"

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/DropEquip.h"
#include "Classes/GameObject/HeroBase.h"
#include "YvLib/YvShakeAction.h"
#include "engine/actions/Move.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"

GameLayer* GameLayer::create() {
    return engine::finishCreate(new (std::nothrow) GameLayer());
}

void GameLayer::setMapLayer(engine::Node* mapLayer) {
    // Setting the same node again must stop here: otherwise it would be taken off its parent,
    // which can release it, before being added back.
    if (mapLayer_ == mapLayer)
        return;
    // Whatever is attached to the old map goes with it. Null leaves the battle without a map
    // layer.
    if (mapLayer_)
        mapLayer_->removeFromParent();
    mapLayer_ = mapLayer;
    if (mapLayer_)
        addChild(mapLayer_);
}

void GameLayer::loadData(LevelModel* level) {
    screenSize_ = engine::SceneRunner::instance().visibleSize();
    // The open part starts at one screen's width and grows only through setMapMoveWidth.
    mapMoveWidth_ = screenSize_.width;
    LevelBLL* script = LevelBLL::instance();
    levelWidth_ = static_cast<float>(script->getLevelWidth(level));
    levelModel_ = level;
    // Painted past the level's end as far as the view may look past the open end.
    MapLayer* map = script->getLevelLayer(level, levelWidth_ + kViewPastOpenEnd, 800.0f);
    if (map)
        setMapLayer(map);
}

// With a level 3000 wide, a move width of 1280 gives 1280 and one of 3200 gives 3000. A level
// width of 0 counts as unknown and does not limit.
float GameLayer::getOpenWidth() const {
    if (levelWidth_ > 0.0f && levelWidth_ < mapMoveWidth_)
        return levelWidth_;
    return mapMoveWidth_;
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
    // Objects with another parent, or already taken off the map, are left alone.
    if (object && mapLayer_ && object->parent() == mapLayer_)
        mapLayer_->removeChild(object, true);
}

float GameLayer::getViewWidth() const {
    return getOpenWidth() + kViewPastOpenEnd;
}

float GameLayer::leftmostMapX() const {
    // A 1280 screen with 1280 open gives 1280 - 1700 = -420. With only 500 open the difference
    // would be +360; the minimum turns it into 0, so the clamps below never get a lower bound
    // above their upper one.
    return std::min(0.0f, screenSize_.width - getViewWidth());
}

void GameLayer::scroolViewScree() {
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    if (!hero || !mapLayer_)
        return;
    // Map x plus the camera's x gives the screen x: a hero at 1500 with the map at -900 stands at
    // 600.
    const float screenX = hero->position().x + mapLayer_->position().x;
    const engine::Point velocity = hero->getVelocity();
    // Walking, the map moves against the hero by his own step, so he stays at the band's edge. Moved
    // without walking (an attack's or a skill's push, a knock-back) or far past the band, the camera still
    // makes up a tenth of the distance past the band per update.
    constexpr float kCatchUp = 0.1f;
    float offset = 0.0f;
    // At screen x 560 with velocity 5 the step is 5, as a tenth of the 10 past the band is less;
    // at 650 it is 10. A velocity back towards the band counts as 0, leaving just the catch-up.
    if (screenX > kBandRight)
        offset = -std::max(std::max(velocity.x, 0.0f), (screenX - kBandRight) * kCatchUp);
    else if (screenX < kBandLeft)
        offset = std::max(std::max(-velocity.x, 0.0f), (kBandLeft - screenX) * kCatchUp);
    // Never left where the buttons hide him or off the screen: past the safe edges the view jumps to him.
    const float safeRight = screenSize_.width - kViewPastOpenEnd;
    // On a 1280 screen the right edge is 860. A hero at 900 would get a step of -35 and stand at
    // 865, so the step becomes -40. setMapPostion may still shorten it at the ends of the map.
    if (screenX + offset > safeRight)
        offset = safeRight - screenX;
    else if (screenX + offset < kSafeLeft)
        offset = kSafeLeft - screenX;
    if (offset != 0.0f)
        setMapPostion({offset, 0.0f});
}

void GameLayer::setViewScreeCenter(engine::Point mapPoint) {
    if (!mapLayer_)
        return;
    // On a 1280 screen map x 1000 puts the layer at -360, while map x 200 would need +440 and is
    // held at 0.
    const float x = std::clamp(screenSize_.width * 0.5f - mapPoint.x, leftmostMapX(), 0.0f);
    mapLayer_->runAction(engine::Move::createTo(0.2f, {x, 0.0f}));
}

void GameLayer::setMapPostion(engine::Point offset) {
    if (!mapLayer_)
        return;
    engine::Point next = mapLayer_->position() + offset;
    // Only x is limited; y takes the offset as given.
    next.x = std::clamp(next.x, leftmostMapX(), 0.0f);
    if (next != mapLayer_->position())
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
    // The check at the top finds the running shake by this tag.
    action->setTag(kShakeTag);
    runAction(action);
}

namespace {

// The "beattackLayer.csb" number: placed, labelled and coloured, then its timeline plays once and removes
// it (also when the actor that caused it is gone: the number lives on the map layer).
void floatNumber(engine::Node* map, engine::Point at, const std::string& text, engine::Color color) {
    engine::Node* number = engine::LayoutReader::createNode("beattackLayer.csb");
    if (!number)
        return;
    number->setPosition(at);
    map->addChild(number, GameLayer::kNumberZOrder);
    for (engine::Node* child : number->children()) {
        // The layout has other children too; just those with the label tag get the text and
        // colour, whichever of the two label types they are.
        if (child->tag() != GameLayer::kNumberLabelTag)
            continue;
        if (auto* label = dynamic_cast<engine::BitmapTextWidget*>(child))
            label->setText(text);
        else if (auto* plain = dynamic_cast<engine::BitmapFontLabel*>(child))
            plain->setText(text);
        child->setColor(color);
    }
    engine::Timeline* timeline = engine::LayoutReader::createTimeline("beattackLayer.csb");
    // Without a playable timeline no last frame would remove the number, so a plain delay does it.
    if (!timeline || timeline->duration() <= 0) {
        number->runAction(
            engine::Sequence::create({engine::Delay::create(0.75f), engine::RemoveSelf::create()}));
        return;
    }
    timeline->play(0, false);
    timeline->setLastFrameCallback([number]() {
        number->stopAllActions();
        number->removeFromParent(true);
    });
    number->runAction(timeline);
}

}  // namespace

void GameLayer::subCurrHp(engine::Point position, int, long damage, int) {
    if (!mapLayer_)
        return;
    // The product of two random factors scatters the number up to 50 points either way, mostly
    // close to the middle. On a 1280 screen an actor at x 1000 gets a number placed between 310
    // and 410.
    const float r = YvTools::getRandFloat(0.0f, 1.0f) * 50.0f * YvTools::getRandFloat(-1.0f, 1.0f);
    const engine::Point at{position.x - (screenSize_.width * 0.5f + r), position.y - 150.0f};
    floatNumber(mapLayer_, at, YvStringHelper::prefixed("-", damage), {169, 0, 0, 255});
}

void GameLayer::addHpNumber(engine::Point position, int amount) {
    if (!mapLayer_)
        return;
    const engine::Point at{position.x - screenSize_.width * 0.5f, position.y - 200.0f};
    floatNumber(mapLayer_, at, YvStringHelper::prefixed("+", amount), {0, 255, 0, 255});
}

void GameLayer::addCoinTips(engine::Point position, int spread, int amount, int zOrder) {
    if (!mapLayer_)
        return;
    engine::BitmapFontLabel* label =
        engine::BitmapFontLabel::create("coin" + std::to_string(amount), "font/hit.fnt");
    if (!label)
        return;
    // A negative spread is turned positive so that the random ranges keep their lower end first. A
    // spread of 20 gives x offsets within 20 and heights from 190 to 210 above the position.
    const int s = spread < 0 ? -spread : spread;
    label->setColor({230, 220, 120, 255});
    label->setPosition(position.x + static_cast<float>(YvTools::getRand(-s, s)),
                       position.y + static_cast<float>(YvTools::getRand(-s / 2, s / 2) + 200));
    mapLayer_->addChild(label, zOrder);
    label->runAction(engine::Sequence::create({
        engine::Move::createBy(0.15f, {0.0f, 50.0f}),
        engine::Delay::create(0.15f),
        engine::Parallel::create({engine::Fade::createOut(0.15f), engine::Scale::createBy(0.15f, 0.1f)}),
        engine::RemoveSelf::create(),
    }));
}

void GameLayer::addEquiptips(engine::Point position, DropObject* drop) {
    // A null drop or one of another kind fails the cast and shows nothing.
    auto* equip = dynamic_cast<DropEquip*>(drop);
    if (!mapLayer_ || !equip)
        return;
    // A copy rises over the hero's head: the drop itself leaves the ground at once.
    DropEquip* copy = equip->clone();
    if (!copy)
        return;
    copy->setPosition(position.x, position.y + 230.0f);
    copy->setTag(kEquipTipTag);
    mapLayer_->addChild(copy);
    // The copy rises, waits, then fades while shrinking to a tenth, and is gone after 0.65 s.
    copy->runAction(engine::Sequence::create({
        engine::Move::createBy(0.15f, {0.0f, 40.0f}),
        engine::Delay::create(0.25f),
        engine::Parallel::create({engine::Fade::createOut(0.25f), engine::Scale::createBy(0.25f, 0.1f)}),
        engine::RemoveSelf::create(),
    }));
}

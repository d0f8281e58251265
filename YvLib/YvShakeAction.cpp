/*
 * Jitters a node around a saved position. start saves it, update adds a random offset that shrinks
 * with the fraction, and stop writes it back. Offsets start from the saved point, not the current
 * one, so they never add up to a drift, but movement made by others meanwhile is overwritten.
 */
#include "YvLib/YvShakeAction.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

YvShakeAction* YvShakeAction::create(float durationSeconds, float strength) {
    return createWithStrength(durationSeconds, strength, strength);
}

YvShakeAction* YvShakeAction::createWithStrength(float durationSeconds, float strengthX, float strengthY) {
    if (!checkDuration("YvShakeAction::createWithStrength", durationSeconds))
        return nullptr;
    return engine::finishCreate(new (std::nothrow) YvShakeAction(durationSeconds, strengthX, strengthY));
}

float YvShakeAction::fgRangeRand(float a, float b) {
    return engine::Random::unit() * (b - a) + a;
}

void YvShakeAction::start(engine::Node* target) {
    TimedAction::start(target);
    if (target)
        startPosition_ = target->position();
}

void YvShakeAction::stop() {
    if (engine::Node* node = target())
        node->setPosition(startPosition_);
    TimedAction::stop();
}

void YvShakeAction::update(float fraction) {
    engine::Node* node = target();
    if (!node)
        return;
    const float rx = fgRangeRand(-strengthX_, strengthX_);
    const float ry = fgRangeRand(-strengthY_, strengthY_);
    // With strength 10 at fraction 0.75, a draw of 8 moves the node 8 × 0.25 = 2 points.
    node->setPosition(startPosition_ + engine::Point{rx * (1.0f - fraction), ry * (1.0f - fraction)});
}

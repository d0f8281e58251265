/*
 * Throws a node sideways in shrinking hops while turning it. The constructor draws the random
 * values and derives the duration, so the base class first gets 0 and setDuration follows. Hop
 * height and rotation change by a step per update and so depend on the number of updates, while
 * sideways travel follows the fraction alone.
 */
#include "YvLib/YvScatterAction.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

namespace {
float rangeRand(float a, float b) {
    return engine::Random::unit() * (b - a) + a;
}
}  // namespace

YvScatterAction::YvScatterAction(float height, float minSpread, float maxSpread, float spin)
    : TimedAction(0.0f), height_(height) {
    const float r = rangeRand(minSpread, maxSpread);
    // The second draw picks the side. With height 100 and r 30 the travel is -70 or 70.
    distance_ = rangeRand(-height, height) < 0.0f ? r - height : height - r;
    decayFactor_ = kDecayFactor;
    decaySpeed_ = rangeRand(4.5f, 6.0f);
    // Adding 0.5 rounds to the nearest count: height 300 and decay speed 5 give 1.53, so 2 hops.
    bounceCount_ = static_cast<int>(height / (decaySpeed_ * kDecayFactor * 40.0f) + 0.5f);
    seconds_ = height / (kDecayFactor * 285.0f);
    spinStep_ = spin != 0.0f ? distance_ / 25.0f + spin : 0.0f;
    setDuration(seconds_);
}

YvScatterAction* YvScatterAction::create(float height, float minSpread, float maxSpread, float spin) {
    if (!std::isfinite(height) || height <= 0.0f || !std::isfinite(minSpread) || !std::isfinite(maxSpread) ||
        !std::isfinite(spin)) {
        ENGINE_LOG_ERROR("actions", "YvScatterAction::create: height %g must be a positive number", height);
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) YvScatterAction(height, minSpread, maxSpread, spin));
}

void YvScatterAction::start(engine::Node* target) {
    TimedAction::start(target);
    if (target) {
        basePosition_ = target->position();
        lastPosition_ = basePosition_;
    }
}

void YvScatterAction::update(float fraction) {
    engine::Node* node = target();
    if (!node)
        return;
    // Phase runs from 0 to 1 within each hop: 2 hops at fraction 0.75 give 0.5, the top of the
    // second.
    const float phase = std::fmod(static_cast<float>(bounceCount_) * fraction, 1.0f);
    float dy = height_ * 4.5f * phase * (1.0f - phase);
    const float dx = distance_ * fraction;
    height_ -= decaySpeed_ * decayFactor_;
    if (height_ < 60.0f) {
        height_ -= 1.0f;
        dy -= 1.0f;
    }
    if (height_ < 0.0f)
        height_ = 0.0f;
    rotation_ += spinStep_;
    node->setRotation(rotation_);
    // Any shift since the last write came from elsewhere, so it moves the base that dx and dy are
    // measured from.
    basePosition_ += node->position() - lastPosition_;
    const engine::Point next = basePosition_ + engine::Point{dx, dy};
    node->setPosition(next);
    lastPosition_ = next;
}

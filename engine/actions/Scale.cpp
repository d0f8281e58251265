/*
 * Blends the two scale axes separately from their values at the start to a goal. start turns both
 * forms, absolute and multiplying, into plain goal values, so update is the same for each. The
 * stored x_ and y_ stay as given, which lets clone and reversed work at any time.
 */
#include "engine/actions/Scale.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Scale* Scale::make(const char* who, float seconds, float x, float y, bool relative) {
    if (!checkDuration(who, seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) Scale(seconds, x, y, relative));
}

Scale* Scale::createTo(float seconds, float scaleX, float scaleY) {
    return make("Scale::createTo", seconds, scaleX, scaleY, false);
}

Scale* Scale::createBy(float seconds, float factorX, float factorY) {
    return make("Scale::createBy", seconds, factorX, factorY, true);
}

void Scale::start(Node* target) {
    TimedAction::start(target);
    if (!target)
        return;
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
    // A factor of 1.5 on a start scale of 2 gives the goal 3, and fraction 0.5 then sets 2.5.
    toX_ = relative_ ? fromX_ * x_ : x_;
    toY_ = relative_ ? fromY_ * y_ : y_;
}

void Scale::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    node->setScaleX(fromX_ + (toX_ - fromX_) * fraction);
    node->setScaleY(fromY_ + (toY_ - fromY_) * fraction);
}

Scale* Scale::clone() const {
    return make("Scale::clone", duration(), x_, y_, relative_);
}

Scale* Scale::reversed() const {
    // A zero factor has no reciprocal to undo it; a factor of 4 reverses to 0.25.
    if (!relative_ || x_ == 0.0f || y_ == 0.0f)
        return nullptr;
    return createBy(duration(), 1.0f / x_, 1.0f / y_);
}

}  // namespace engine

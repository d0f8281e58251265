/*
 * Turns a node by adding a growing share of turn_ to the angle it had at the start. start works
 * out both values, either as the given amount or as the shorter way to the goal, so update need
 * not tell the two forms apart.
 */
#include "engine/actions/Rotate.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Rotate* Rotate::make(const char* who, float seconds, float degrees, bool relative) {
    if (!checkDuration(who, seconds))
        return nullptr;
    if (!std::isfinite(degrees)) {
        ENGINE_LOG_ERROR("actions", "%s: angle is not finite", who);
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Rotate(seconds, degrees, relative));
}

Rotate* Rotate::createTo(float seconds, float degrees) {
    return make("Rotate::createTo", seconds, degrees, false);
}

Rotate* Rotate::createBy(float seconds, float degrees) {
    return make("Rotate::createBy", seconds, degrees, true);
}

void Rotate::start(Node* target) {
    TimedAction::start(target);
    from_ = target ? target->rotation() : 0.0f;
    if (relative_) {
        // Not folded, so a turn by 720 goes round twice.
        turn_ = degrees_;
        return;
    }
    // Shortest way: the difference folded into [-180, 180).
    float diff = std::fmod(degrees_ - from_, 360.0f);
    // fmod keeps the sign of its first argument, so diff lies between -360 and 360 and one
    // correction is enough. From 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
    if (diff >= 180.0f)
        diff -= 360.0f;
    if (diff < -180.0f)
        diff += 360.0f;
    turn_ = diff;
}

void Rotate::update(float fraction) {
    if (Node* node = target())
        node->setRotation(from_ + turn_ * fraction);
}

Rotate* Rotate::clone() const {
    return make("Rotate::clone", duration(), degrees_, relative_);
}

Rotate* Rotate::reversed() const {
    // A rotate-to learns its start angle only when it runs, so it has no fixed turn to negate.
    return relative_ ? createBy(duration(), -degrees_) : nullptr;
}

}  // namespace engine

/*
 * Moves a node's percentage in a straight line from a start value to a goal. Both factories and
 * clone go through make, which rejects bad numbers before anything is allocated. start finds the
 * node's ProgressTarget interface and settles the start value, and update only blends between the
 * two, so start has to come first.
 */
#include "engine/actions/Progress.h"

#include <cmath>
#include <new>

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Progress* Progress::make(const char* who, float seconds, bool hasFrom, float from, float to) {
    if (!checkDuration(who, seconds))
        return nullptr;
    if (!std::isfinite(from) || !std::isfinite(to)) {
        ENGINE_LOG_ERROR("actions", "%s: percentage is not finite", who);
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Progress(seconds, hasFrom, from, to));
}

Progress* Progress::createTo(float seconds, float toPercent) {
    return make("Progress::createTo", seconds, false, 0.0f, toPercent);
}

Progress* Progress::createFromTo(float seconds, float fromPercent, float toPercent) {
    return make("Progress::createFromTo", seconds, true, fromPercent, toPercent);
}

void Progress::start(Node* target) {
    TimedAction::start(target);
    // A null target or a node without the interface both give null here, and update then does
    // nothing.
    bar_ = dynamic_cast<ProgressTarget*>(target);
    if (!bar_) {
        ENGINE_LOG_WARN("actions", "Progress: node '%s' (%s) shows no percentage; nothing to do",
                        target ? target->name().c_str() : "", target ? target->kind() : "null");
        return;
    }
    from_ = hasFrom_ ? givenFrom_ : bar_->percentage();
    // A given start value shows at once instead of waiting for the first update.
    if (hasFrom_)
        bar_->setPercentage(from_);
}

void Progress::update(float fraction) {
    // From 20 to 80 at fraction 0.25 this sets 20 + 60 * 0.25 = 35.
    if (bar_ && target())
        bar_->setPercentage(from_ + (to_ - from_) * fraction);
}

Progress* Progress::clone() const {
    return make("Progress::clone", duration(), hasFrom_, givenFrom_, to_);
}

Progress* Progress::reversed() const {
    return hasFrom_ ? createFromTo(duration(), to_, givenFrom_) : nullptr;
}

}  // namespace engine

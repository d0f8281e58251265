/*
 * Binds an action to its node and turns frame times into the fraction passed to update(). start()
 * must run before step(), as it resets the elapsed time.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    ++runCount_;
}

void Action::stop() {
    target_ = nullptr;
}

TimedAction::TimedAction(float durationSeconds) {
    setDuration(durationSeconds);
}

bool TimedAction::checkDuration(const char* who, float seconds) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        ENGINE_LOG_ERROR("actions", "%s: bad duration %g s (must be finite and >= 0)", who,
                         static_cast<double>(seconds));
        return false;
    }
    return true;
}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0f;
    started_ = false;
}

void TimedAction::step(float dtSeconds) {
    if (!started_) {
        started_ = true;
        elapsed_ = std::max(0.0f, dtSeconds);
    } else {
        elapsed_ += std::max(0.0f, dtSeconds);
    }
    // A zero duration is caught before the division. Within kTimeEpsilon of the end the fraction
    // becomes exactly 1: 0.999995 s of 1 s gives 1.
    const float fraction = (duration_ <= 0.0f || isDone()) ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    update(fraction);
}

}  // namespace engine
